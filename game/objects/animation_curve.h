#pragma once
// A curve of keys (time, value, in and out tangents) evaluated by cubic
// Hermite pieces. Outside its keys it holds the first or last value (wrap
// mode "once").

#include <vector>

namespace game {

class AnimationCurve {
 public:
  struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
  };

  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  float Evaluate(float time) const;
  const std::vector<Keyframe>& keys() const { return m_keys; }

 private:
  std::vector<Keyframe> m_keys;  // sorted by time
};

}  // namespace game
