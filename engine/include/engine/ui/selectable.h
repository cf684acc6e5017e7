#pragma once
// Base of the elements the pointer works: buttons, toggles, drop-downs and
// text fields. While not `interactable` it ignores the pointer (but still
// covers what lies under it). Each frame it tints `targetGraphic` (its own
// Graphic when none is set) with the colour of its state.

#include "engine/core/object.h"
#include "engine/ui/color_block.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handler.h"

namespace engine {

class Selectable : public Component, public PointerHandler {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;
  ColorBlock colors;

  bool isPressed() const { return pressed_; }
  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }

  int pointerEvents() const override { return kDown | kUp | kClick | kSelect; }
  void OnPointerDown(const PointerEventData&) override;
  void OnPointerUp(const PointerEventData&) override;
  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override { pressed_ = false; }

 private:
  bool pressed_ = false;
};

}  // namespace engine
