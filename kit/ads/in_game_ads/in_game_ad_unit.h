#pragma once
// A scene placeholder that asks for an "in_game" ad while it is enabled.
// Declared here for the ad services' events and the show parameters; the
// unit's own behaviour is still to come.

#include "engine/core/object.h"

namespace WimoWORKS {

class InGameAdUnit : public engine::Component {
 public:
  const char* TypeName() const override { return "InGameAdUnit"; }
};

}  // namespace WimoWORKS
