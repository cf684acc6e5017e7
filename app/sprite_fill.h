#pragma once
// The demo's progress-bar fill: a plain sprite stretched in x to the fill
// amount (the interface toolkit's filled image will take its place).

#include "engine/core/object.h"
#include "kit/foundation/intro/i_fill_image.h"

namespace app {

class SpriteFill : public engine::Component, public WimoWORKS::IFillImage {
 public:
  float full_width = 4;  // x scale at a full bar
  void SetFillAmount(float amount) override;
  const char* TypeName() const override { return "SpriteFill"; }
};

}  // namespace app
