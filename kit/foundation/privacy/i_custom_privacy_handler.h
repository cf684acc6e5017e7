#pragma once
// A game's own way of showing the privacy policy.

namespace WimoWORKS {

class ICustomPrivacyHandler {
 public:
  virtual ~ICustomPrivacyHandler() = default;
  virtual void Show() = 0;
};

}  // namespace WimoWORKS
