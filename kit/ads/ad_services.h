#pragma once
// The ad services mediator: states, timers and the show of one ad at a time.
//
// TO BE COMPLETED (ad services mediator, adapters and placements): this holds
// the state machine the kit entry object and the game rely on: Init, the
// per-frame step that leaves the waiting states once the configuration (and
// the privacy settings) are in and ends a show stuck for 60 seconds, pause
// forwarding, and CanShowAd/ShowAd, which refuse while no ad network is
// registered. Main thread.

#include <functional>

#include "engine/core/event.h"
#include "engine/core/static_reset.h"
#include "kit/ads/ad_location_keyword.h"
#include "kit/ads/ad_show_parameters.h"
#include "kit/analytics/analytics_helper.h"

namespace WimoWORKS {

class InGameAdUnit;

class AdServices {
 public:
  // An in-game unit registered or left; every adapter subscribes at construction.
  static inline engine::Event<InGameAdUnit*> OnAddInGameAdUnit;
  static inline engine::Event<InGameAdUnit*> OnRemoveInGameAdUnit;
  // Raised once per full-screen impression (offered to the game).
  static inline engine::Event<>& OnAdImpression = AnalyticsHelper::onAdImpression;
  // Raises OnAdImpression when it has subscribers.
  static void InvokeImpressionEvent() { AnalyticsHelper::InvokeAdImpression(); }

  // Shows in this run, counted by AdService::UpdateSessionAdStats.
  static inline int interstitials_shown = 0;
  static inline int interstitial_videos_shown = 0;
  static inline int rewarded_videos_shown = 0;
  static inline int playables_shown = 0;
  static inline int in_game_ads_shown = 0;
  static inline int total_shown = 0;

  static constexpr int STATE_DISABLED = 0;
  static constexpr int STATE_LOADING_CONFIG = 1;
  static constexpr int STATE_WAITING_FOR_PRIVACY = 2;
  static constexpr int STATE_ENABLED = 3;
  static constexpr int STATE_SHOWING_AD = 4;
  // Seconds a show may stay in state 4 before the services give up on it.
  static constexpr float SHOW_WATCHDOG_SECONDS = 60;

  // Called once when a show ends: true when the ad counted as completed.
  using OnAdFinished = std::function<void(bool)>;

  static int state() { return internalState; }
  // Raises OnStateChange only when the value changes.
  static void SetState(int value);
  static inline engine::Event<int> OnStateChange;

  // Set each time a show ends; consumers without a callback read and clear it.
  static inline bool ad_completed = false;
  static inline float forced_ad_timer = 0;
  static inline float next_ad_delay = 90;
  static inline bool audio_muted = false;

  static void Init();
  static void Update();
  static void OnApllicationPause(bool paused);
  static bool CanShowAd(const AdLocationKeyword& placement, bool _skipNoFill = false);
  static bool ShowAd(const AdLocationKeyword& placement, OnAdFinished callback = nullptr,
                     const AdShowParameters* parameters = nullptr);
  static void HidePanelAd(bool _show_animation);

  // Ends the current show: sets ad_completed, calls the pending callback once
  // (an exception from it is logged) and returns to state 3.
  static void EndShow(bool completed);

  // Back to the state at start-up: counters, state, timers and subscribers (tests).
  static void Reset();
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);

 private:
  static inline int internalState = STATE_DISABLED;
  static inline OnAdFinished pending_callback;
  static inline float showing_time = 0;
  static inline bool placements_built = false;
};

}  // namespace WimoWORKS
