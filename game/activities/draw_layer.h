#pragma once
// A paint-to-reveal area: the layer's mesh shows the finished picture
// ("_ReplaceTex") only where its mask ("_EraseTex") has paint. A brush camera
// fills the mask from disc and bar stamps left along the active tool's path:
// a tool whose layerRelation equals toolRelation paints (the camera sees
// only the render layer "Draw"), any other tool erases ("Erase"). Once per
// frame one block of the blocksResolution² grid of the completion camera's
// view is compared with the picture's own alpha; when completedProgress
// reaches completionThresh x blocksResolution² the picture fades in on top
// (the play object's INTERACTIVE slot plays its "fade"), coinValue is paid,
// and isDone is set when the fade has finished.
//
// As authored: progress is measured whoever holds a tool, so erasing with a
// tool of another relation lowers it. A missing tool, camera, stamp template
// or material skips what needs it, logged once.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture2d.h"
#include "engine/scene/prefab.h"

namespace game {

class PlayObj;
class Tool;

class DrawLayer : public engine::Component {
 public:
  static constexpr int kLayer = 8;
  static constexpr float kBlockFull = 0.825f;  // coverage at which a block counts as full
  static constexpr float kEraseShrink = 1.1f;
  static constexpr float kSelfCompletion = 1.5f;

  int toolRelation = 0;
  bool shouldCheckIfDone = true;
  std::shared_ptr<engine::AudioClip> useSound;
  float useSoundVolume = 1;
  bool isDone = false;
  float grayscaleSensitivity = 0.1f;  // not used by this layer
  float completionThresh = 0.9f;
  std::shared_ptr<engine::Prefab> prefabDrawCircle, prefabDrawRect;
  std::shared_ptr<engine::Prefab> prefabEraseCircle, prefabEraseRect;
  engine::Ref<engine::SceneObject> referenceSprite;
  engine::Ref<engine::Camera> cam;
  engine::Ref<engine::Camera> completionCamera;
  int blocksResolution = 6;
  int coinValue = 0;
  float drawSize = 0;
  float textureSize = 128;
  float completedProgress = 0;
  engine::Ref<Tool> activeTool;
  engine::Vector2 toolOffset;
  engine::Vector2 lastToolPos;
  std::shared_ptr<engine::Texture2D> texture;
  std::shared_ptr<engine::Texture2D> refTex;
  engine::Ref<engine::MeshRenderer> meshRend;
  bool isErasing = false;
  bool wasDrawing = false;
  std::vector<engine::Ref<Tool>> allTools;
  std::vector<float> blockProgress;
  std::shared_ptr<engine::RenderTexture> completionTexture;
  int currentBlock = 0;
  engine::Ref<engine::SceneObject> sample;  // not used
  bool playingFadeAnimation = false;
  engine::Ref<PlayObj> playObj;
  engine::Ref<engine::SpriteRenderer> layerSpriteRenderer;

  const std::shared_ptr<engine::RenderTexture>& mask() const { return mask_; }
  engine::AudioSource* useSource() const { return use_source_.get(); }

  // Authoring operations.
  void GivePrefabs(std::shared_ptr<engine::Prefab> drawCircle,
                   std::shared_ptr<engine::Prefab> drawRectangle,
                   std::shared_ptr<engine::Prefab> eraseCircle,
                   std::shared_ptr<engine::Prefab> eraseRectangle, const engine::SceneObject* cam,
                   const engine::SceneObject* completionCam);
  void SetReferedSprite(engine::SceneObject* refSprite) { referenceSprite = refSprite; }
  void ShoulItCheckIfDone(bool check) { shouldCheckIfDone = check; }

  void SetupTextureAndCamera();
  void SetupCompletionCheck();
  void FindActiveTool();
  // The brush step at the active tool's position.
  void Draw();
  // Tests the next block.
  void CheckProgress();
  void PlayFadeInAnimation();

  void Awake() override;
  void Start() override;
  void Update() override;
  const char* TypeName() const override { return "DrawLayer"; }

 private:
  bool ready_ = false;
  std::shared_ptr<engine::RenderTexture> mask_;
  engine::Ref<engine::AudioSource> use_source_;
  bool warned_stamps_ = false, warned_check_ = false;
  // refTex's pixels with alpha above 0 (1 or 0) and their count per block.
  const engine::Texture2D* seen_of_ = nullptr;
  uint64_t seen_version_ = 0;
  int seen_res_ = 0;
  std::vector<uint8_t> seen_;
  std::vector<int> seen_count_;
};

// The drawing scene's set-up: hides the stamps' render layers ("Draw" 9 and
// "Erase" 10) from the main camera at the first frame. Its templates are
// authoring data.
class Draw : public engine::Component {
 public:
  std::shared_ptr<engine::Prefab> quadPrefab, drawCirclePrefab, drawRectPrefab, eraseCirclePrefab,
      eraseRectPrefab, eraseCamera, completionCamera;
  void Start() override;
  const char* TypeName() const override { return "Draw"; }
};

}  // namespace game
