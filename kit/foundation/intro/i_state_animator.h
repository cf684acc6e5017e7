#pragma once
// What the intro loader reads of the logo's animator: the name of the
// current state of layer 0.

#include <string>

namespace WimoWORKS {

class IStateAnimator {
 public:
  virtual ~IStateAnimator() = default;
  virtual std::string CurrentStateName() const = 0;
};

}  // namespace WimoWORKS
