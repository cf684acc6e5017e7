#pragma once
// Raises EnabledEvent each time its object is shown and DisabledEvent each
// time it is hidden.

#include "engine/core/event.h"
#include "engine/core/object.h"

namespace WimoWORKS {

class EventTrigger : public engine::Component {
 public:
  engine::Event<> DisabledEvent;
  engine::Event<> EnabledEvent;

  void OnEnable() override { EnabledEvent.Invoke(); }
  void OnDisable() override { DisabledEvent.Invoke(); }
  const char* TypeName() const override { return "EventTrigger"; }
};

}  // namespace WimoWORKS
