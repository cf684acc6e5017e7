/*
 * Remembers whether the pointer holds the control down and tints the target graphic in LateUpdate,
 * with disabled taking priority over pressed, and pressed over normal.
 */
#include "engine/ui/selectable.h"

namespace engine {

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnPointerDown(const PointerEventData&) {
  if (IsInteractable()) pressed_ = true;
}

// Has no interactable test, so a control disabled while held does not stay pressed.
void Selectable::OnPointerUp(const PointerEventData&) {
  pressed_ = false;
}

void Selectable::LateUpdate() {
  Graphic* g = targetGraphic.get();
  if (!g) return;
  const Color c = !interactable ? colors.disabledColor
                  : pressed_    ? colors.pressedColor
                                : colors.normalColor;
  g->SetTint(c * colors.colorMultiplier);
}

}  // namespace engine
