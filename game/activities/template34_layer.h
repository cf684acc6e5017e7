#pragma once
// A layer of the scrub scene: an animated play object whose INTERACTIVE slot
// advances only while a held Template34Tool rubs it. The slot plays or
// resumes while the tool's scrubbing point touches the layer and stands
// paused otherwise; the first touching frame after the slot has reached
// 100 % completes the layer, which then pays its coins once.
//
// The layer lives on physics and render layer 8 with a kinematic polygon
// collider that reports contacts with the tools' static boxes. A layer
// without an animation controller never completes. Main thread.

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class AudioSource;
class PolygonCollider2D;
}  // namespace engine

namespace game {

class PlayObj;
class Template34Tool;

class Template34Layer : public engine::Component {
 public:
  static constexpr int kLayer = 8;

  std::vector<engine::Ref<Template34Tool>> allTools;
  engine::Ref<Template34Tool> activeTool;
  engine::Ref<engine::PolygonCollider2D> layerCollider;
  engine::Vector2 toolOffset;
  engine::Vector2 lastToolPos;
  bool isLayerCompleted = false;
  float textureSize = 128;
  // Authoring values.
  std::shared_ptr<engine::AudioClip> correctSound;
  std::shared_ptr<engine::AudioClip> eraseSound;
  engine::Ref<engine::AudioSource> audioSource;
  int coinsValue = 0;
  engine::Ref<PlayObj> playObj;
  // Copied from the scene; the step does not read it.
  bool animateOnHold = false;

  void Start() override;
  void Update() override;
  const char* TypeName() const override { return "Template34Layer"; }

 private:
  bool FindActiveTool();
  // True while the layer is still being worked, false once its slot is done.
  bool AnimateLayer();
  void GiveCoins();
  void PlaySound(const std::shared_ptr<engine::AudioClip>& clip);
  // Audio stopped and the INTERACTIVE slot paused.
  void Rest();
  void Complete();
};

}  // namespace game
