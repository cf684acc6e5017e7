#pragma once
// Seedable uniform random numbers. Float ranges include both bounds; integer
// ranges exclude the upper bound.

#include <cstdint>

#include "engine/core/math.h"

namespace engine {

class RandomSource {
 public:
  explicit RandomSource(uint32_t seed = 0x2545F491u) { Seed(seed); }
  void Seed(uint32_t seed);
  uint32_t NextUInt();
  float value();  // [0, 1]
  float Range(float a, float b);
  int Range(int a, int b);

 private:
  uint32_t s_[4];
};

class Random {
 public:
  static void InitState(uint32_t seed) { source().Seed(seed); }
  static float value() { return source().value(); }
  static float Range(float a, float b) { return source().Range(a, b); }
  static int Range(int a, int b) { return source().Range(a, b); }
  static Vector2 insideUnitCircle();
  static RandomSource& source();
};

}  // namespace engine
