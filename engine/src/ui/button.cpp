/*
 * Turns pointer clicks into onClick calls.
 */
#include "engine/ui/button.h"

namespace engine {

void Button::OnPointerClick(const PointerEventData&) {
  // Clicks while not interactable are dropped, not deferred.
  if (IsInteractable()) onClick.Invoke();
}

}  // namespace engine
