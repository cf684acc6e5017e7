#pragma once
// A button: a click on it (press and release over it) calls its listeners
// while it is interactable.

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Button : public Selectable {
 public:
  UiEvent<> onClick;
  void OnPointerClick(const PointerEventData&) override;
  const char* TypeName() const override { return "Button"; }
};

}  // namespace engine
