/*
 * Sorts its keys once and then finds, for a given time, the pair of keys around it and blends
 * their values and tangents.
 */
#include "game/objects/animation_curve.h"

#include <algorithm>

namespace game {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : m_keys(std::move(keys)) {
  // A stable sort keeps keys of equal time in the given order, which decides the values on each
  // side of a jump.
  std::stable_sort(m_keys.begin(), m_keys.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

float AnimationCurve::Evaluate(float time) const {
  if (m_keys.empty()) return 0;
  if (time <= m_keys.front().time) return m_keys.front().value;
  if (time >= m_keys.back().time) return m_keys.back().value;
  size_t i = 1;
  while (m_keys[i].time < time) ++i;
  const Keyframe& a = m_keys[i - 1];
  const Keyframe& b = m_keys[i];
  float span = b.time - a.time;
  if (span <= 0) return b.value;
  float s = (time - a.time) / span;
  float s2 = s * s;
  float s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  // Tangents are slopes per unit of time, hence the factor span. Halfway, the weights are 0.5,
  // 0.125, 0.5 and -0.125.
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace game
