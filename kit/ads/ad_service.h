#pragma once
// The base of every ad network adapter: what the mediator reads of an adapter
// (state, id, title, ads, attempt limits), the bookkeeping with which an
// adapter reports load results, the reporting of ad events to analytics and
// the show watchdog that ends a show the network never closes.
//
// Create adapters with AdService::Create<T>(...): after construction it runs
// the adapter's own LogSDKVersions and subscribes its in-game unit handlers
// to the ad services' events (until the adapter is destroyed).
//
// What the mediator relies on from every subclass:
//  - Init starts the network and sets STATE_ENABLED once ads can be shown.
//  - LoadAd marks an EMPTY ad LOADING (AdData::SetStartedLoading) or failed;
//    results come back through SetAdLoaded/SetAdCached/SetAdEmpty/
//    SetAdFailedToLoad.
//  - ShowAd runs the base ShowAd first, sets STATE_SHOWING_AD while the show
//    runs and returns true; false means nothing was shown.
//  - On open: AdStarted and TrackEvent("show"); on close: AdCompleted and
//    TrackEvent("finished", location_showing, ...).
//  - An Update override runs the base Update (the watchdog).
// Main thread.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/time.h"
#include "kit/ads/ad_data.h"
#include "kit/ads/ad_location.h"
#include "kit/ads/ad_preferences.h"
#include "kit/ads/ad_show_parameters.h"
#include "kit/analytics/impression_data.h"
#include "kit/foundation/config/app_config_ad_impression_rate.h"
#include "kit/foundation/config/app_config_ad_network.h"

namespace WimoWORKS {

class InGameAdUnit;

class AdService {
 public:
  static constexpr int STATE_DISABLED = 0;
  static constexpr int STATE_ENABLED = 1;
  static constexpr int STATE_SHOWING_AD = 2;
  static constexpr float AD_FAILED_TIMEOUT_ANDROID = 5.0f;  // seconds

  static constexpr const char* EVENT_INITIALIZED = "initialized";
  static constexpr const char* EVENT_REQUEST = "request";
  static constexpr const char* EVENT_LOADED = "load";
  static constexpr const char* EVENT_SHOW = "show";
  static constexpr const char* EVENT_REVENUE = "revenue";
  static constexpr const char* EVENT_CLICK = "click";
  static constexpr const char* EVENT_FINISHED = "finished";

  // Ad network ids, the configuration's ad_network_id.
  static constexpr int SERVICE_CHARTBOOST = 1;
  static constexpr int SERVICE_INMOBI = 2;
  static constexpr int SERVICE_SUPER_AWESOME = 3;
  static constexpr int SERVICE_KIDOZ = 4;
  static constexpr int SERVICE_AD_MOB = 5;
  static constexpr int SERVICE_APP_LOVIN = 6;
  static constexpr int SERVICE_IRONSOURCE = 7;
  static constexpr int SERVICE_FYBER = 8;
  static constexpr int SERVICE_AERSERV = 9;
  static constexpr int SERVICE_AD_COLONY = 10;
  static constexpr int SERVICE_HEYZAP = 11;
  static constexpr int SERVICE_OGURY = 12;
  static constexpr int SERVICE_FLYMOB = 13;
  static constexpr int SERVICE_REVMOB = 14;
  static constexpr int SERVICE_VUNGLE = 15;
  static constexpr int SERVICE_VEXA = 16;
  static constexpr int SERVICE_WIMOADS = 17;
  static constexpr int SERVICE_POPJAM = 18;
  static constexpr int SERVICE_PLAYABLE = 19;
  static constexpr int SERVICE_STARTAPP = 20;
  static constexpr int SERVICE_HUAWEI = 21;
  static constexpr int SERVICE_GRAVITE = 22;
  static constexpr int SERVICE_MINTEGRAL = 23;
  static constexpr int SERVICE_ODEEO_PLAYON = 24;
  static constexpr int SERVICE_PLAYWIRE = 25;
  static constexpr int SERVICE_FACEBOOK = 26;
  static constexpr int SERVICE_PANGLE = 27;
  static constexpr int SERVICE_NO_FILL = 28;
  static constexpr int SERVICE_ORGANIC = 29;
  static constexpr int SERVICE_AD_WORDS = 30;
  static constexpr int SERVICE_SANPCHAT = 31;
  static constexpr int SERVICE_LIFTOFF = 32;
  static constexpr int SERVICE_WIMOADS_CUSTOM = 33;
  static constexpr int SERVICE_APPLE_SEARCH_ADS = 34;
  static constexpr int SERVICE_GOOGLE_ADS = 35;
  static constexpr int SERVICE_APP_BRODA = 36;
  static constexpr int SERVICE_IRONSOURCE_CROSS_PROMO = 37;
  static constexpr int SERVICE_IRONSOURCE_DIRECT_DEALS = 38;
  static constexpr int SERVICE_REKLAMUP = 39;
  static constexpr int SERVICE_A4G = 40;
  static constexpr int SERVICE_AD_ACTION = 41;
  static constexpr int SERVICE_ADVERTY = 42;
  static constexpr int SERVICE_GADSME = 52;
  static constexpr int SERVICE_META_MEDIATION = 53;
  static constexpr int SERVICE_TEST_ADS = 100;

  int state = STATE_DISABLED;
  std::optional<std::string> title;  // the network's title from the configuration
  int service_id = 0;                // a SERVICE_ constant, set by the subclass
  std::vector<std::shared_ptr<AdData>> ads;
  std::shared_ptr<AdLocation> location_showing;  // of the last show started
  std::shared_ptr<AdData> ad_showing;
  bool ad_started = false;    // the network reported the ad open; never cleared here
  bool ad_completed = false;  // result of the last ended show
  float ad_failed_timeout = AD_FAILED_TIMEOUT_ANDROID;  // show watchdog, seconds
  int max_interstitial_attempts = -1;
  int max_interstitial_video_attempts = -1;
  int max_rewarded_video_attempts = -1;
  int max_panel_attempts = -1;
  int max_banner_attempts = -1;
  int max_in_game_attempts = -1;
  bool test_mode = false;
  engine::Time::WallTime ad_show_start{};  // local wall-clock time of the last show start
  std::optional<AppConfigAdImpressionRate> ad_impression_rate;

  // Builds an adapter and runs the second construction step.
  template <typename T, typename... Args>
  static std::shared_ptr<T> Create(Args&&... args) {
    auto service = std::make_shared<T>(std::forward<Args>(args)...);
    static_cast<AdService*>(service.get())->Construct();
    return service;
  }

  AdService() = default;
  virtual ~AdService();
  AdService(const AdService&) = delete;
  AdService& operator=(const AdService&) = delete;

  // Title, the six attempt limits and test mode from the network's entry.
  virtual void SetData(const AppConfigAdNetwork& network);
  virtual void LogSDKVersions() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual std::vector<std::string> GetVersions() { return {}; }
  virtual void Init() {}
  virtual bool LoadAd(const std::shared_ptr<AdData>& /*ad*/, const AdPreferences& /*preferences*/) {
    return true;
  }
  virtual void HidePanelAd(bool /*show_animation*/) {}
  virtual void HideBannerAd() {}
  // Arms the show (watchdog, start time, ad and placement); state unchanged.
  virtual bool ShowAd(const std::shared_ptr<AdData>& ad);
  // Runs ShowAd with the ad and returns its result.
  virtual bool ShowInGameAd(const std::shared_ptr<AdData>& ad, const AdShowParameters& parameters);
  virtual void OnAddInGameAdUnit(InGameAdUnit* /*unit*/) {}
  virtual void OnRemoveInGameAdUnit(InGameAdUnit* /*unit*/) {}
  // The show watchdog; overrides run it too.
  virtual void Update();

  // Ads of `type` whose key is `key` (any key when none is given).
  void SetAdLoaded(const std::optional<std::string>& key, const std::string& type);
  void SetAdCached(const std::optional<std::string>& key, const std::string& type);
  void SetAdEmpty(const std::optional<std::string>& key, const std::string& type);
  void SetAdFailedToLoad(const std::optional<std::string>& key, const std::string& type);
  void SetAdShown(const std::optional<std::string>& key, const std::string& type);
  // The state of the first match; -1 when none matches.
  int GetAdState(const std::optional<std::string>& key, const std::string& type) const;

  void AdStarted() { ad_started = true; }
  // Ends the running show: completed when the ad was on screen longer than
  // the configured reward time (wall clock) or when `completed` is true.
  void AdCompleted(bool completed);
  bool CanShowAd(const std::shared_ptr<AdData>& /*ad*/) const { return state == STATE_ENABLED; }
  void SetAdImpressionRate(std::optional<AppConfigAdImpressionRate> rate) {
    ad_impression_rate = std::move(rate);
  }
  // The stored rate for one of the eight rated types; false and 0 otherwise.
  bool TryGetImpressionRate(const std::string& ad_type, double* rate) const;

  // Reports one ad event: session counters, the lifetime counter, the
  // trackers (all of them) and the analytics client. Events without an event
  // type, ad type or title are dropped, and so is "request" unless the
  // configuration tracks requests.
  void TrackEvent(const std::optional<std::string>& event_type, const AdLocation* location,
                  const std::optional<std::string>& ad_type, const ImpressionData* impression_data,
                  bool track_to_third_parties);
  // Counts shows into the ad services' session counters.
  static void UpdateSessionAdStats(const std::string& event_type, const std::string& ad_type);

  // The developer console's last-ad line (title, ad type, completed); the
  // console sets it while it exists.
  static inline std::function<void(const std::string&, const std::string&, bool)> last_ad_info_sink;
  // Forgets the console's line (tests).
  static void Reset() { last_ad_info_sink = nullptr; }

 protected:
  // The second construction step.
  void Construct();

 private:
  template <typename Fn>
  void ForMatches(const std::optional<std::string>& key, const std::string& type, Fn fn) const;

  engine::EventHandle add_unit_handle_ = 0;
  engine::EventHandle remove_unit_handle_ = 0;
  bool constructed_ = false;
};

}  // namespace WimoWORKS
