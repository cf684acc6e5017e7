#pragma once
// The no-videos-available warning, shown when a rewarded ad cannot be shown.
// Its text label draws in the sorting layer "UI" (which the game adds at
// start-up, AddGameSortingLayers) with order 10. A pointer down on it stops
// its animator and closes it. Callers take the first warning of the scene.
// Main thread.

#include "engine/animation/animator.h"
#include "engine/core/object.h"
#include "engine/ui/world_text.h"
#include "game/common/warning_popup_base.h"
#include "kit/ads/ad_location.h"

namespace game {

class WarningPopup : public WarningPopupBase {
 public:
  // The warning's text; the first one among the children when not authored.
  engine::Ref<engine::WorldText> text;
  engine::Ref<engine::Animator> animator;

  // "no_videos_available_warning" with true, "no_videos_available_close" with false.
  void ShowWarning(bool show) override;

  void Start() override;
  void OnMouseDown() override;
  const char* TypeName() const override { return "WarningPopup"; }
};

// Shows the rewarded ad at the location (a location without fill counts as
// not showable); when it cannot be shown, the scene's warning opens instead.
// True when the ad is showing.
bool ShowRewardedAdOrWarn(const WimoWORKS::AdLocationKeyword& location);

}  // namespace game
