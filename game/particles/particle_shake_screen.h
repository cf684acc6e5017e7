#pragma once
// Shakes the active scene for EFFECT_TIME seconds instead of emitting
// particles: the play objects of the active template (not its buttons) and
// the background "bg" jump up and down by up to amount / 100 units, a new
// jump every 0.01 / speed seconds; then the offset is taken off again and the
// background is put at the world origin.
//
// The template's object list comes through ObjectSource, which a template
// installs when it wakes (Template::ShakenObjects); until it yields a list,
// gathering is tried again every frame.

#include <functional>
#include <vector>

#include "engine/core/static_reset.h"
#include "game/particles/particle_wrapper.h"

namespace game {

class ParticleShakeScreen : public ParticleWrapper {
 public:
  static constexpr float EFFECT_TIME = 0.2f;
  static constexpr const char* DEFAULT_BACKGROUND_NAME = "bg";

  // Fills the scene objects of the active template's play objects that are
  // not buttons, in order; false when no template is active or its object
  // list is not ready.
  using ObjectSource = std::function<bool(std::vector<engine::SceneObject*>&)>;
  static void SetObjectSource(ObjectSource source);
  // Drops the source (registered for the test world).
  static void Reset() { SetObjectSource(nullptr); }
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);

  // Hide the wrapper's Play and Stop (a caller holding a ParticleWrapper
  // reaches the wrapper's).
  virtual void Play();
  virtual void Stop();
  void UpdateObjects(engine::Vector3 _delta);

  void Awake() override {}
  void Start() override;
  void LateUpdate() override;
  const char* TypeName() const override { return "ParticleShakeScreen"; }

  bool m_playing = false;
  bool m_hasObjects = false;
  bool m_hasBackground = false;
  float m_magnitude = 0;
  float m_timeLeftEffect = 0;
  float m_timeLeftShake = 0;
  engine::Vector3 m_positionDelta;
  std::vector<engine::Ref<engine::SceneObject>> m_objects;
  engine::Ref<engine::SceneObject> m_background;

 private:
  void GatherObjects();
};

}  // namespace game
