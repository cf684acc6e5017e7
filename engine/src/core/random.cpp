/*
 * Produces pseudo-random numbers from four 32-bit words of state; floats, ranges and points all
 * draw from that stream, so the order of calls affects later results.
 */
#include "engine/core/random.h"

namespace engine {

void RandomSource::Seed(uint32_t seed) {
  s_[0] = seed;
  s_[1] = s_[0] * 1812433253u + 1u;
  s_[2] = s_[1] * 1812433253u + 1u;
  s_[3] = s_[2] * 1812433253u + 1u;
}

uint32_t RandomSource::NextUInt() {
  uint32_t t = s_[0] ^ (s_[0] << 11);
  s_[0] = s_[1];
  s_[1] = s_[2];
  s_[2] = s_[3];
  s_[3] = s_[3] ^ (s_[3] >> 19) ^ t ^ (t >> 8);
  return s_[3];
}

// Dividing 23 bits by 2^23 - 1 lets both 0 and 1 occur.
float RandomSource::value() { return static_cast<float>(NextUInt() & 0x7FFFFFu) / 8388607.0f; }

float RandomSource::Range(float a, float b) { return a + (b - a) * value(); }

// b is excluded either way: Range(3, 0) gives 3, 2 or 1.
int RandomSource::Range(int a, int b) {
  if (a == b) return a;
  if (b > a) return a + static_cast<int>(NextUInt() % static_cast<uint32_t>(b - a));
  return a - static_cast<int>(NextUInt() % static_cast<uint32_t>(a - b));
}

RandomSource& Random::source() {
  static RandomSource s;
  return s;
}

Vector2 Random::insideUnitCircle() {
  for (;;) {
    Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    // Rejecting points outside the circle keeps the spread even.
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

}  // namespace engine
