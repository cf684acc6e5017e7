#pragma once
// A filled image a progress bar drives (fill amount 0 to 1).

namespace WimoWORKS {

class IFillImage {
 public:
  virtual ~IFillImage() = default;
  virtual void SetFillAmount(float amount) = 0;
};

}  // namespace WimoWORKS
