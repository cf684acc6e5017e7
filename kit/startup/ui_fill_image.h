#pragma once
// Lets a progress bar fill an interface Image: the fill amount goes to the
// target image (this object's Image when no target is set). Main thread.

#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "kit/foundation/intro/i_fill_image.h"

namespace WimoWORKS {

class UiFillImage : public engine::Component, public IFillImage {
 public:
  engine::Ref<engine::Image> target;
  void SetFillAmount(float amount) override;
  const char* TypeName() const override { return "UiFillImage"; }
};

}  // namespace WimoWORKS
