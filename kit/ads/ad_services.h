#pragma once
// The ad services mediator between the game and the ad networks. It waits for
// the remote configuration (and, when asked to, the privacy settings), builds
// the started adapters, the placements and the unique loadable ads from it,
// preloads ads each frame with time-outs, back-off and attempt limits, ticks
// the adapters, mutes the game while an ad plays and ends each show by calling
// the game back. The show side (CanShowAd, ShowAd, selection and rotation,
// panel and banner hiding, in-game units) lives in ad_services_show.cpp on the
// same state. Main thread.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/static_reset.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "kit/ads/ad_data.h"
#include "kit/ads/ad_location.h"
#include "kit/ads/ad_location_keyword.h"
#include "kit/ads/ad_offset.h"
#include "kit/ads/ad_preferences.h"
#include "kit/ads/ad_service.h"
#include "kit/ads/ad_show_parameters.h"
#include "kit/analytics/analytics_helper.h"
#include "kit/foundation/config/app_config_ad_impression_rate.h"

namespace engine {
class Camera;
}

namespace WimoWORKS {

class InGameAdUnit;

// May hold the reading of the configuration back (the game or a package adds one).
class IAdServiceInitBlocker {
 public:
  virtual ~IAdServiceInitBlocker() = default;
  virtual bool ShouldBlock() = 0;
};

class AdServices {
 public:
  static constexpr int STATE_DISABLED = 0;
  static constexpr int STATE_LOADING_CONFIG = 1;
  static constexpr int STATE_WAITING_FOR_PRIVACY_SETTINGS = 2;
  static constexpr int STATE_ENABLED = 3;
  static constexpr int STATE_SHOWING_AD = 4;
  // Seconds of frames a show may stay in SHOWING_AD before it is ended.
  static constexpr float SHOW_WATCHDOG_SECONDS = 60;

  // Called once when a show ends: true when the ad counted as completed.
  using OnAdFinished = std::function<void(bool)>;

  // An in-game unit registered or left; every adapter subscribes at construction.
  static inline engine::Event<InGameAdUnit*> OnAddInGameAdUnit;
  static inline engine::Event<InGameAdUnit*> OnRemoveInGameAdUnit;
  // Raised once per full-screen impression (offered to the game).
  static inline engine::Event<>& OnAdImpression = AnalyticsHelper::onAdImpression;
  static inline int internalState = STATE_DISABLED;
  // Raised by SetState with the new state, only when it changes.
  static inline engine::Event<int> OnStateChange;
  // Every loadable ad once, by (network id, key, type).
  static inline std::vector<std::shared_ptr<AdData>> unique_ads;
  // Every adapter a start-up hook registered; never removed.
  static inline std::vector<std::shared_ptr<AdService>> unintialized_ad_services;
  // The adapters configured and started, in start order.
  static inline std::vector<std::shared_ptr<AdService>> ad_services;
  // The placements, in configuration order.
  static inline std::vector<std::shared_ptr<AdLocation>> ad_locations;
  static inline std::set<InGameAdUnit*> in_game_ad_units;
  // Per ad type, the rotation list of network ids; consumed by the shows.
  static inline std::map<std::string, std::vector<int>> ad_priorities;
  static inline std::optional<AdPreferences> ad_load_preferences;
  static inline engine::Event<engine::Camera*> OnCameraChange;
  static inline engine::Ref<engine::Camera> mainCamera;
  // The adapter of the running show.
  static inline std::shared_ptr<AdService> active_service;
  // Forced placements show only while this is below 0; counts down every frame.
  static inline double forced_ads_timeout = 0;
  static inline int next_ad_delay = 90;
  // Result of the last ended show, for callers that poll.
  static inline bool ad_completed = false;
  static inline bool muted = false;
  // While true the master volume is held at 0.
  static inline bool game_sounds_muted = false;
  // Shows in this run, counted by AdService::UpdateSessionAdStats.
  static inline int interstitials_shown = 0;
  static inline int interstitial_videos_shown = 0;
  static inline int rewarded_videos_shown = 0;
  static inline int playables_shown = 0;
  static inline int in_game_ads_shown = 0;
  static inline int total_shown = 0;
  static inline float adShowingStateTimer = 0;
  static inline engine::Time::WallTime start_show_ad{};
  static inline AdOffset panel_offset{};
  static inline std::vector<IAdServiceInitBlocker*> initBlockers;
  static inline OnAdFinished onAdFinishedCallback;
  static inline bool ad_services_initialized = false;

  static int state() { return internalState; }
  static void SetState(int value);

  static void Init();
  static void Update();
  // Builds adapters, placements and ads from the applied configuration.
  static void ReadAppConfig();
  static std::optional<AppConfigAdImpressionRate> GetAdImpressionRate(const std::string& country,
                                                                      int ad_service_id);
  static void AddInitBlocker(IAdServiceInitBlocker* blocker) { initBlockers.push_back(blocker); }
  static bool IsAnyBlockerBlocking();
  // Raises OnAdImpression when it has subscribers.
  static void InvokeImpressionEvent() { AnalyticsHelper::InvokeAdImpression(); }
  // Answers the stored callback once with ad_completed; a throwing callback is logged.
  static void InvokeAdFinishedCallback();
  static void ResetForcedAdTimeout();
  static void OnApllicationPause(bool paused);
  static void HandleAudio();
  // Switches every placement to the test ad network.
  static void SetupTestAds();
  // Makes the test network's adapter for SetupTestAds; installed at start-up
  // (the test network sits above the mediator).
  static inline std::function<std::shared_ptr<AdService>()> test_ads_factory;
  static engine::Camera* MainCamera();
  static void SetMainCamera(engine::Camera* camera);
  static const std::vector<std::shared_ptr<AdLocation>>& AdLocations() { return ad_locations; }
  static void SetAdLoadPreferences(const AdPreferences& preferences) {
    ad_load_preferences = preferences;
  }

  // The show side.
  static bool CanShowAd(const AdLocationKeyword& location, bool skipNoFill = false);
  static bool ShowAd(const AdLocationKeyword& location, OnAdFinished onAdFinishedCallback = nullptr,
                     const AdShowParameters* parameters = nullptr);
  static bool CanShowForcedAd(const std::string& keyword);
  // The ready placements of `keyword` in show order.
  static std::vector<std::shared_ptr<AdLocation>> SelectLocations(const std::string& keyword);
  static void CheckIfLocationIsCorrect(const std::string& keyword);
  static void DisplayError(const std::string& keyword);
  static void HidePanelAd(bool show_animation);
  static void HideBannerAd();
  static bool RewardedAdsEnabled();
  static void AddInGameAdUnit(InGameAdUnit* unit);
  static void RemoveInGameAdUnit(InGameAdUnit* unit);
  static const std::set<InGameAdUnit*>& GetInGameAdUnits() { return in_game_ad_units; }
  static void SetPanelAdOffset(AdOffset offset) { panel_offset = offset; }
  static AdOffset GetPanelAdOffset() { return panel_offset; }

  // Back to the state at class initialisation: lists, timers, counters and
  // subscribers (tests).
  static void Reset();
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);

 private:
  static void PreloadPass(float dt);
  // Appends the placements and their unique ads from the configuration's
  // placements; an ad of `previous` still configured is taken over.
  static void BuildLocations(std::vector<std::shared_ptr<AdData>>* previous);
  static bool ReadyAt(const AdLocation& location);
};

}  // namespace WimoWORKS
