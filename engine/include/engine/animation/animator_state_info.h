#pragma once

#include <string>

namespace engine {

// The current state of an animator layer. `normalizedTime` counts lengths
// played: 1 at the end of the first pass, and it keeps growing.
struct AnimatorStateInfo {
  std::string name;
  float normalizedTime = 0;
  float length = 0;
  bool loop = false;
  bool IsName(const std::string& n) const { return !name.empty() && n == name; }
};

}  // namespace engine
