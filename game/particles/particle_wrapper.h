#pragma once
// Drives the object's particle system (and animator, when there is one) from
// scene events: Play, Stop, and ApplyData, which maps effect parameters in
// tenths of a unit and in percent onto the particle system's modules.

#include <memory>

#include "engine/animation/animator.h"
#include "engine/core/object.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"

namespace game {

class ParticleWrapper : public engine::Component {
 public:
  static constexpr float SETTING_RATIO = 100;
  static constexpr float SCREEN_SPACE_RATIO = 10;

  virtual void Play();
  virtual void Stop();
  void ApplyData();

  void Awake() override;
  const char* TypeName() const override { return "ParticleWrapper"; }

  // Authored.
  int32_t amount = 0;
  float speed = 0;
  float size = 0;
  bool randomColor = false;
  std::shared_ptr<engine::Sprite> imageRes;
  engine::Vector3 anchor;
  engine::Vector2 bound;
  engine::Vector2 direction;

  engine::Ref<engine::ParticleSystem> m_particleSystem;
  engine::Ref<engine::Animator> m_animator;
  bool has_particleSystem = false;
  bool has_animator = false;
};

}  // namespace game
