#pragma once
// A scratch-off cover: the layer's mesh shows the cover picture except where
// its mask ("_EraseTex") has been painted. An erase camera paints the mask
// from disc and bar stamps left along the path of the scene's first tool;
// while the tool is held, one block of a side x side grid (side = the square
// root of maxBlockCount) of the completion camera's view is counted per
// frame for dark pixels. When the dark share of the whole picture reaches
// completionThresh the cover vanishes at once, isDone is set and coinValue
// is paid once.
//
// Pixels beyond side x block size (the remainder of the integer division)
// are never counted but are part of completionTexturePixels, so a cover
// whose remainder is more than 1 - completionThresh of its pixels never
// completes (CheckTemplateScene reports such covers). A missing tool,
// camera, stamp template or material skips what needs it, logged once.

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture2d.h"
#include "engine/scene/prefab.h"

namespace game {

class Tool;

class EraseLayer : public engine::Component {
 public:
  static constexpr int kLayer = 8;

  std::shared_ptr<engine::AudioClip> useSound;
  float useSoundsVolume = 1;
  bool isDone = false;
  int coinValue = 0;
  float completionThresh = 0.98f;
  float grayscaleSensitivity = 0.1f;
  int maxBlockCount = 9;
  engine::Ref<engine::Camera> eraseCamera;
  engine::Ref<engine::Camera> completionCamera;
  std::shared_ptr<engine::Prefab> prefabDrawRect;
  std::shared_ptr<engine::Prefab> prefabDrawCircle;
  engine::Ref<engine::SceneObject> referenceSprite;
  engine::Ref<Tool> tool;
  engine::Vector2 toolOffset;
  engine::Ref<engine::MeshRenderer> meshRend;
  std::shared_ptr<engine::Texture2D> texture;
  int currentBlock = 0;
  float completedProgress = 0;
  float completionTexturePixels = 0;
  float eraseSize = 0;
  std::vector<float> blockProgress;
  float eraseTextureSize = 128;
  engine::Vector2 lastToolPos;
  bool wasDrawing = false;
  std::shared_ptr<engine::RenderTexture> completionTexture;

  // The mask the erase camera paints (null before the first frame).
  const std::shared_ptr<engine::RenderTexture>& mask() const { return mask_; }
  // The layer's own audio source for useSound, if any.
  engine::AudioSource* useSource() const { return use_source_.get(); }

  // Authoring operations.
  void GivePrefabs(std::shared_ptr<engine::Prefab> circle,
                   std::shared_ptr<engine::Prefab> rectangle,
                   const engine::SceneObject* completionCam, const engine::SceneObject* EraseCam);
  void SetEraseSize(float size) { eraseSize = size; }
  void SetReferedSprite(engine::SceneObject* refSprite) { referenceSprite = refSprite; }

  void SetupErase();
  void SetupCompletionCheck();
  // The brush step at the tool's position.
  void Draw();
  // Counts the next block.
  void CheckProgress();

  void Start() override;
  void Update() override;
  const char* TypeName() const override { return "EraseLayer"; }

 private:
  bool ready_ = false;
  std::shared_ptr<engine::RenderTexture> mask_;
  engine::Ref<engine::AudioSource> use_source_;
  bool warned_tool_ = false, warned_stamps_ = false, warned_check_ = false;
};

// The scratch scene's set-up: hides the stamps' render layer ("Draw", 9)
// from the main camera at the first frame.
class Erase : public engine::Component {
 public:
  std::shared_ptr<engine::Prefab> quadPrefab, circlePrefab, rectPrefab, completionCamera,
      eraseCamera;
  void Start() override;
  const char* TypeName() const override { return "Erase"; }
};

}  // namespace game
