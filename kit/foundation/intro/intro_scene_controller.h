#pragma once
// Marks the intro scene; it has no behaviour.

#include "engine/core/object.h"

namespace WimoWORKS {

class IntroSceneController : public engine::Component {
 public:
  const char* TypeName() const override { return "IntroSceneController"; }
};

}  // namespace WimoWORKS
