#pragma once
// A tool of the scrub scene (a sponge, a brush, a cloth): picked up, its play
// object follows the pointer; let go, it returns to its rest position at 0.3
// units per frame. Its box collider is what the layers test contact against;
// `areaOffset` is the scrubbing point relative to its position. Unrelated to
// the generic hand-held Tool. Main thread.

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class AudioSource;
class BoxCollider2D;
class MeshRenderer;
class SkeletonAnimation;
}  // namespace engine

namespace game {

class PlayObj;

class Template34Tool : public engine::Component {
 public:
  static constexpr float kReturnStep = 0.3f;  // units per frame

  engine::Ref<engine::BoxCollider2D> boxCollider;
  // Authoring values.
  engine::Vector2 areaOffset;
  std::shared_ptr<engine::AudioClip> clickSound;
  float clickSoundVolume = 1;
  std::shared_ptr<engine::AudioClip> holdSound;
  engine::Ref<engine::MeshRenderer> meshRenderer;
  engine::Vector3 offset;
  engine::Vector3 startingPos;
  // Held; read by the layers.
  bool active = false;
  engine::Ref<engine::SkeletonAnimation> skeletonAnimation;
  // Plays (its own clip) while the tool is held, when `holdSound` is set.
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<PlayObj> playObj;
  bool wasActive = false;

  void Start() override;
  void Update() override;
  void OnMouseDown() override;
  void OnMouseUp() override;
  const char* TypeName() const override { return "Template34Tool"; }

 private:
  // The collider from the world size `size`, measured without rotation.
  void FitCollider(engine::Vector3 size);
  void SetClip(const char* name);
};

}  // namespace game
