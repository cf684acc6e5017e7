#pragma once
// The holder of the console's text field; shown once the tap gesture
// reveals the field.

#include "engine/core/object.h"

namespace WimoWORKS {

class Input : public engine::Component {
 public:
  void SetActive(bool value) {
    if (gameObject()) gameObject()->SetActive(value);
  }
  const char* TypeName() const override { return "Input"; }
};

}  // namespace WimoWORKS
