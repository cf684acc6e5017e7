#pragma once
// The effect kinds of the mesh particle system; each indexes the per-kind
// tables of ParticlesController.

#include <cstdint>

namespace game {

enum class CustomParticleTypes : int32_t {
  Bubble = 0,
  Explosion = 1,
  Burst = 2,
  Sparkle = 3,
  Fireworks = 4,
  Smoke = 5,
  Spray = 6,
  RainShower = 7,
  Snow = 8,
  LiquidStream = 9,
};

inline constexpr int kCustomParticleTypeCount = 10;

}  // namespace game
