#pragma once
// One live particle of a ParticlesController.

#include "engine/core/math.h"

namespace game {

class CustomParticle {
 public:
  CustomParticle() = default;
  CustomParticle(engine::Vector2 _position, engine::Vector2 _velocity, float _size,
                 engine::Color _color)
      : position(_position), velocity(_velocity), color(_color), size(_size) {}

  engine::Vector2 position;  // world units
  engine::Vector2 velocity;
  engine::Color color = engine::Color::white();
  float lifeTime = 0;  // age as a fraction of the life: 0 at birth, removed at 1
  float size = 1;
};

}  // namespace game
