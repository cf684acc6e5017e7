#pragma once
// An on/off switch. A click flips it; `onValueChanged` is raised only when
// the value really changes, and never by SetIsOnWithoutNotify. `graphic`
// (the check mark) is shown while it is on.

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Toggle : public Selectable {
 public:
  Ref<Graphic> graphic;
  UiEvent<bool> onValueChanged;

  bool isOn() const { return is_on_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void OnPointerClick(const PointerEventData&) override;
  void LateUpdate() override;
  const char* TypeName() const override { return "Toggle"; }

 private:
  bool is_on_ = true;
};

}  // namespace engine
