/*
 * Tries a rewarded ad and falls back on the scene's warning, which opens and closes through two
 * animator states.
 */
#include "game/activities/warning_popup.h"

#include "kit/ads/ad_services.h"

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

bool ShowRewardedAdOrWarn(const WimoWORKS::AdLocationKeyword& location) {
  using WimoWORKS::AdServices;
  // Both calls must succeed: an ad that passes the check but fails to start also leads to the
  // warning. In a scene without a warning, the returned false is the only sign.
  if (AdServices::CanShowAd(location, true) && AdServices::ShowAd(location)) return true;
  if (WarningPopup* warning = engine::SceneObject::FindObjectOfType<WarningPopup>())
    warning->ShowWarning(true);
  return false;
}

}  // namespace game
