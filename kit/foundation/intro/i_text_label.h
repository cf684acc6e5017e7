#pragma once
// A text label a progress bar writes its percentage into.

#include <string>

namespace WimoWORKS {

class ITextLabel {
 public:
  virtual ~ITextLabel() = default;
  virtual void SetText(const std::string& text) = 0;
};

}  // namespace WimoWORKS
