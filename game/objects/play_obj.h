#pragma once
// The component of nearly every visible object of a scene: it owns the
// object's pose and makes the object react to touch.
//
// Pose: the base pose (`m_position` world position, `m_eulerAngles`,
// `m_scale` local scale) is read from the transform at the first frame. Each
// frame the animation controller advances first, then the base pose plus
// its combined offsets is written to the transform, so other components move
// a play object through `position`, `eulerAngles`, `rotation2D` and `scale`;
// a change made to the transform directly is overwritten in the next frame.
// After the frame's updates the press spring of buttons adds its offset to
// the local scale.
//
// This header is also the home of the event key, which the animation and
// particle modules use; it therefore only declares the classes it points to.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/common/play_obj_event.h"
#include "game/objects/animation_curve.h"
#include "game/objects/object_alignment.h"

namespace engine {
class AudioClip;
class AudioSource;
class SkeletonAnimation;
}  // namespace engine

namespace game {

class ScriptedAnimationController;
class ParticlePresetController;
class ToolLockBase;

class PlayObj : public engine::Component {
 public:
  // The event key, declared in a module below this one so that animation
  // slots and particle presets can name it.
  using Event = PlayObjEvent;

  // One sound of a play object; no clip means no sound.
  struct ApixSound {
    std::shared_ptr<engine::AudioClip> audioClip;
    float audioVoulme = 1.0f;
    // The source playing it joins the audio player's tracked list.
    bool soundEndCheck = false;
  };

  // Press spring constants.
  static constexpr float kSpringSmoothTime = 0.02f;

  PlayObj();
  ~PlayObj() override;

  // Authoring values.
  ApixSound startSound;
  ApixSound idleSound;
  ApixSound clickSound;
  ApixSound touchStartSound;
  ApixSound touchEndSound;  // carried with the others; never played
  ApixSound endSound;
  engine::Ref<engine::AudioSource> audioSource;
  ObjectAlignment alignment = ObjectAlignment::ALIGN_NONE;
  std::string sceneLink;
  bool shouldDrawIntoSmart = false;
  std::string drawIntoSmartByID;
  int subtype = 0;
  engine::Vector3 originalLocalPosition;
  std::string gameObjectTitle;
  std::string changeFrameOnScene;
  int changeFrameIndex = 0;
  float goToFirstFrameAfterMinutes = 0;
  engine::Vector3 startClickPos;
  float startCameraPosX = 0;
  bool isButton = false;
  bool lockedWithAd = false;
  int lockedWithCoins = 0;
  int imgID = 0;
  bool isGUIElement = false;

  // Run-time state.
  std::function<void()> onClick;
  float touchDistance = 0;  // screen pixels since the last down or drag start
  bool inputAllowed = true;
  engine::Ref<ScriptedAnimationController> m_animationController;
  engine::Ref<ParticlePresetController> m_particleController;
  engine::Vector3 m_position;
  engine::Vector3 m_eulerAngles;
  engine::Vector3 m_scale{1, 1, 1};
  bool m_hasAnimator = false;
  bool m_hasParticleController = false;
  // Optional skeletal clips per action: [action name, clip name] entries.
  std::vector<std::vector<std::string>> skeletonAnimationsOnActionList;
  engine::Ref<engine::SkeletonAnimation> skeletonAnimation;
  engine::Ref<ToolLockBase> toolLock;
  bool isTouching = false;
  AnimationCurve springCurve;
  float animationSpeed = 4;
  float amplitude = -0.2f;
  float animationTime = 0;
  float lastScale = 0;
  float scaleVelocity = 0;
  float clickScale = 0;

  // Pose properties: they touch the pose fields only; the transform follows
  // at the next per-frame apply.
  engine::Vector3 position() const { return m_position; }
  void SetPosition(engine::Vector3 p) { m_position = p; }
  engine::Vector3 eulerAngles() const { return m_eulerAngles; }
  void SetEulerAngles(engine::Vector3 e) { m_eulerAngles = e; }
  float rotation2D() const { return m_eulerAngles.z; }
  void SetRotation2D(float z) { m_eulerAngles.z = z; }
  engine::Vector3 scale() const { return m_scale; }
  void SetScale(engine::Vector3 s) { m_scale = s; }

  bool audioIsPlaying() const;
  // Looked up on every read until found, then cached.
  bool hasAnimator();
  bool hasParticleController();
  ScriptedAnimationController* scriptedAnimator() const { return m_animationController.get(); }

  void TriggerEvent(Event key);
  // Only the press-spring part of TriggerEvent.
  void TryEnableInputFeedback(Event key);
  void PlaySound(const ApixSound& sound, bool force);
  void PlaySlotAnimation(Event slot);
  void ResumeSlotAnimation(Event slot);
  void PauseSlotAnimation(Event slot);
  // 100 without an animation controller.
  int AnimationSlotCompletedPercentage(Event slot);
  void StopParticles(Event key);
  void StopParticle(Event key);
  void SetSkeletonAnimation(const std::string& clip);
  void AddSkeletonAnimationToQueue(const std::string& clip);
  void PauseSkeletonAnimation(bool pause);
  bool SoundAndAnimationsEnded();
  void EnableTouches(bool enabled) { inputAllowed = enabled; }
  void ApplyTransformValues();
  void InitSmart();
  void InitChangeFrame();

  // Screen layout.
  void SetAlignment(ObjectAlignment type);
  // Null for the screen's current cut-outs.
  void CarryFromNotch(const std::vector<engine::Rect>* cutouts);
  float OverlapWidth(engine::Vector3 bmin, engine::Vector3 bmax, engine::Rect cutout) const;

  // Pointer events; the engine's pointer hooks lead here.
  void OnPointerDown();
  void OnBeginDrag();
  // `delta`: pointer movement since the previous drag event, screen pixels.
  void OnDrag(engine::Vector2 delta);
  void OnPointerClick();
  void OnPointerUp();

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnMouseDown() override;
  void OnMouseDrag() override;
  void OnMouseUp() override;
  void OnMouseUpAsButton() override;
  const char* TypeName() const override { return "PlayObj"; }

 private:
  void UpdatePressSpring();
  bool m_dragging = false;
};

}  // namespace game
