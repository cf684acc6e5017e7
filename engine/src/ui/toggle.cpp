/*
 * Flips a flag on click, reports changes to listeners and shows the state as the graphic's alpha,
 * 1 for on and 0 for off.
 */
#include "engine/ui/toggle.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
  if (on == is_on_) return;
  is_on_ = on;
  onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  is_on_ = on;
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) SetIsOn(!is_on_);
}

void Toggle::LateUpdate() {
  // The base tint goes first, so the alpha set below wins if both use the same graphic.
  Selectable::LateUpdate();
  if (Graphic* g = graphic.get()) {
    Color c = g->tint();
    c.a = is_on_ ? 1.0f : 0.0f;
    g->SetTint(c);
  }
}

}  // namespace engine
