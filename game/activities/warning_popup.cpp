#include "game/activities/warning_popup.h"

namespace game {

void WarningPopup::Start() {
  if (!text) text = gameObject()->GetComponentInChildren<engine::WorldText>(true);
  if (!animator) animator = GetComponent<engine::Animator>();
  if (engine::WorldText* t = text.get()) {
    t->SetSortingLayerName("UI");
    t->sortingOrder = 10;
  }
}

void WarningPopup::ShowWarning(bool show) {
  if (engine::Animator* a = animator.get())
    a->Play(show ? "no_videos_available_warning" : "no_videos_available_close");
}

void WarningPopup::OnMouseDown() {
  if (engine::Animator* a = animator.get()) a->StopPlayback();
  ShowWarning(false);
}

}  // namespace game
