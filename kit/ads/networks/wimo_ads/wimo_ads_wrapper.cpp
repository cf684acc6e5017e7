/*
 * Translates between the mediator's calls and the ad client, keeping load and show state in step.
 * Init starts the client, hands it the remote configuration and only then subscribes the ad event
 * handlers. LoadAd and ShowAd pick a facade method by the record's type string, and the outcome
 * comes back as events that update the base class's records and send reports. Two pieces of state
 * link calls to events: lastAdData, written by LoadAd and read by the load reports, and completed,
 * set on open or completion and read on close. The destructor removes the subscriptions, and the
 * console tab loads through a bounded retry.
 */
#include "kit/ads/networks/wimo_ads/wimo_ads_wrapper.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "engine/core/tasks.h"
#include "engine/core/timers.h"
#include "engine/java/java_registry.h"
#include "engine/scene/prefab.h"
#include "engine/scene/resources.h"
#include "kit/ads/ad_services.h"
#include "kit/ads/networks/wimo_ads/utils.h"
#include "kit/ads/networks/wimo_ads/wimo_ads.h"
#include "kit/console/debug_console.h"
#include "kit/foundation/app_config/app_config.h"
#include "kit/foundation/class_lookup.h"
#include "kit/foundation/diagnostics/sdk_debug.h"
#include "kit/foundation/saved_data/saved_data.h"
#include "kit/foundation/tools/wimo_pulse_listener.h"
#include "kit/foundation/wimo_logger.h"

namespace WimoWORKS::Ads {

namespace {

constexpr SDKDebug::ServiceName kService = SDKDebug::ServiceName::WimoAds;
using Logging::WimoLogger;

}  // namespace

// The adapter queued here is constructed but not started: the facade instance is not needed until
// Init runs.
void WimoAdsWrapper::RegisterAdService() {
  AdServices::unintialized_ad_services.push_back(AdService::Create<WimoAdsWrapper>());
}

void WimoAdsWrapper::RegisterClasses() {
  ClassLookup::Register("WimoWORKS.Ads.WimoAdsWrapper");
  // The facade stands for the network's native library behind the bridge.
  ClassLookup::Register("WimoWORKS.Ads.WimoAds", [] {
    return engine::JavaRegistry::Has(Utils::ANDROID_NATIVE_BRIDGE_CLASS);
  });
}

// The native log subscription is made here and not in SubscribeHandlers, so messages logged while
// Init is still bringing up the bridge already reach the debug log. Its handler captures nothing
// from the adapter, and an event without data is logged with empty text.
WimoAdsWrapper::WimoAdsWrapper() {
  service_id = SERVICE_WIMOADS;
  subscriptions_.push_back(
      {&WimoAds::OnLoggedNativeMessage,
       WimoAds::OnLoggedNativeMessage.Add([](const WimoAdsEvent& e) {
         SDKDebug::Log(kService,
                       WimoLogger::FormatText("WimoAds (native): {0}", {e.data().value_or("")}));
       })});
}

// The handler lists are static members of the facade class and outlive this object, while nearly
// all handlers from SubscribeHandlers capture a raw this. Without the removal, the next event
// would call into a destroyed adapter.
WimoAdsWrapper::~WimoAdsWrapper() {
  for (const Subscription& s : subscriptions_) s.event->Remove(s.handle);
}

// Touches statics only: adapters that already exist keep their subscriptions, records and flags.
// With the name cleared, a later Init skips InitSharedData.
void WimoAdsWrapper::Reset() {
  ConversionModelUpdatedEvent.Clear();
  shared_data_name.clear();
}

// Looks the instance up on each use and does not hold on to it. LoadAd and ShowAd catch the
// exception and return false; Init, HidePanelAd and the conversion model handler let it pass to
// their caller.
WimoAds& WimoAdsWrapper::Facade() {
  WimoAds* facade = WimoAds::instance.get();
  if (!facade) throw std::runtime_error("there is no WimoAds object");
  return *facade;
}

// The steps run in a fixed order: bridge, optional shared data, client start, settings, handlers,
// install report, console tab, enabled state. An exception on the way leaves the later steps
// undone, so the adapter does not become enabled. Meant to run once per adapter, because a second
// call would append a second set of handlers and each event would be processed twice.
void WimoAdsWrapper::Init() {
  SDKDebug::InitDebugService(kService);
  WimoAds& ads = Facade();
  ads.InitNativeBridge();
  // The suite name has to be set before Init runs; with no name the step is left out and the
  // client starts without it.
  if (!shared_data_name.empty()) ads.InitSharedData(shared_data_name);
  ads.Init();
  // With no configuration available, a default-constructed settings object is used, so each setter
  // below still gets a value. This is a copy: configuration that arrives later does not reach the
  // client through this adapter.
  const AppConfigSettings s = AppConfig::settings.value_or(AppConfigSettings{});
  // Either switch is enough: the service's test mode or the remote debug flag.
  ads.SetDebugMode(SDKDebug::IsServiceInTestMode(kService) || s.wimo_ads_debug_enabled);
  ads.SetCacheIdleTimeout(s.wimo_ads_cache_idle_timeout);
  ads.SetCacheFailedTimeout(s.wimo_ads_cache_failed_timeout);
  ads.SetCacheHandleTimeout(s.wimo_ads_cache_handle_timeout);
  ads.SetConnectionTimeout(s.wimo_ads_connection_timeout);
  ads.SetVastUrl(s.wimo_ads_get_vast_url);
  ads.SetCacheStaticLimit(s.wimo_ads_cache_static_limit);
  ads.SetCacheVideoLimit(s.wimo_ads_cache_video_limit);
  ads.SetCachePanelLimit(s.wimo_ads_cache_panel_limit);
  ads.SetCachedAdsQueueLimit(s.wimo_ads_queue_limit);
  ads.SetAutoCacheStaticState(s.wimo_ads_auto_cache_static_enabled);
  ads.SetAutoCacheVideoState(s.wimo_ads_auto_cache_video_enabled);
  ads.SetAutoCachePanelState(s.wimo_ads_auto_cache_panel_enabled);
  ads.SetCachedAdsQueueState(s.wimo_ads_queue_enabled);
  ads.SetInstallTrackingUrl(s.wimo_ads_install_tracking_url);
  ads.SetCloseableVideo(s.wimo_ads_closable_video_enabled);
  ads.InterstitialVideoDuration(s.wimo_ads_video_interstitial_duration);
  ads.SetSingularEnabled(s.wimo_ads_singular_enabled);
  ads.SetCampaignCappingState(s.wimo_ads_capping_campaign_capping_enabled);
  ads.SetCreativeCappingState(s.wimo_ads_capping_creative_capping_enabled);
  ads.SetGameCappingState(s.wimo_ads_capping_game_capping_enabled);
  ads.SetCampaignInRowCappingState(s.wimo_ads_campaigns_in_a_row_capping_enabled);
  ads.SetCreativeInRowCappingState(s.wimo_ads_capping_creative_in_a_row_capping_enabled);
  ads.SetGameInRowCappingState(s.wimo_ads_capping_game_in_a_row_capping_enabled);
  ads.SetCampaignMaxLoadsCappingState(s.wimo_ads_capping_max_campaigns_per_session_capping_enabled);
  ads.SetCreativeMaxLoadsCappingState(s.wimo_ads_capping_max_creatives_per_session_capping_enabled);
  ads.SetGameMaxLoadsCappingState(s.wimo_ads_capping_max_game_per_session_capping_enabled);
  ads.SetCampaignsCappedByAdType(s.wimo_ads_capping_campaigns_capped_by_ad_type);
  ads.SetCreativeCappedByAdType(s.wimo_ads_capping_creatives_capped_by_ad_type);
  ads.SetGamesCappedByAdType(s.wimo_ads_capping_games_by_ad_type);
  ads.SetCampaignsInRowLimit(s.wimo_ads_capping_limit_campaigns_in_a_row);
  ads.SetCreativeInRowLimit(s.wimo_ads_capping_limit_creatives_in_a_row);
  ads.SetGameInRowLimit(s.wimo_ads_capping_limit_games_in_row);
  ads.SetCappingPerCampaign(s.wimo_ads_capping_by_campaign_limit);
  ads.SetCappingPerCreative(s.wimo_ads_capping_by_creative_limit);
  ads.SetCappingPerGame(s.wimo_ads_capping_by_game_limit);
  ads.SetInstalledAppTracking(s.wimo_ads_installed_apps_tracking_enabled);
  // Subscribed after the client has started and been configured, so ad events raised before this
  // point do not reach the bookkeeping.
  SubscribeHandlers();
  // Comes after SetInstallTrackingUrl above, so the client already has the configured address when
  // the install is reported.
  if (SavedData::first_run) ads.TrackInstall();
  SDKDebug::Log(kService, "WimoAds: Initialization sucessful");
  AddDebugConsoleTab(CONSOLE_TAB_TRIES);
  // Set last, so the adapter counts as enabled only once everything above went through without an
  // exception.
  state = STATE_ENABLED;
}

// Pairs each client event with its reaction in one table, then subscribes the rows in a single
// loop, so no event can be subscribed without its handle being stored for the destructor. A new
// event needs only a new row. Handlers mark records before they report, because the load report
// reads the record's state at the moment of the call.
void WimoAdsWrapper::SubscribeHandlers() {
  struct Row {
    HandlerList<const WimoAdsEvent&>* event;
    std::function<void(const WimoAdsEvent&)> handler;
  };
  const Row rows[] = {
      {&WimoAds::OnInterstitialLoaded,
       [this](const WimoAdsEvent& e) {
         (void)e;
         SDKDebug::Log(kService, "WimoAds: Event interstitial ad loaded");
         SetAdLoaded(std::nullopt, "interstitial");
         Track("load", "interstitial");
         TrackWimopulseAdLoadEvent("interstitial", "");
       }},
      {&WimoAds::OnInterstitialOpened,
       [this](const WimoAdsEvent& e) {
         (void)e;
         SDKDebug::Log(kService, "WimoAds: Event interstitial ad opened");
         AdStarted();
         // This format has no completion event in the table, so opening it already counts as
         // completion: open, then close, gives AdCompleted(true).
         completed = true;
         Track("show", "interstitial", GetImpressionData("interstitial"));
       }},
      {&WimoAds::OnInterstitialClicked,
       [this](const WimoAdsEvent& e) {
         (void)e;
         SDKDebug::Log(kService, "WimoAds: Event interstitial ad clicked");
         Track("click", "interstitial");
       }},
      {&WimoAds::OnInterstitialClosed,
       [this](const WimoAdsEvent& e) {
         (void)e;
         SDKDebug::Log(kService, "WimoAds: Event interstitial ad closed");
         AdCompleted(completed);
         Track("finished", "interstitial");
       }},
      {&WimoAds::OnInterstitialNoFill,
       [this](const WimoAdsEvent& e) {
         (void)e;
         SDKDebug::Log(kService, "WimoAds: Event interstitial ad no fill");
         // The load report after this reads the record kept in lastAdData and passes "nofill" as
         // the reason; a successful load passes an empty reason.
         SetAdEmpty(std::nullopt, "interstitial");
         TrackWimopulseAdLoadEvent("interstitial", "nofill");
       }},
      {&WimoAds::OnInterstitialError,
       [this](const WimoAdsEvent& e) {
         (void)e;
         SDKDebug::Log(kService, "WimoAds: Event interstitial ad error with message: " +
                                     e.data().value_or(""));
         // Decides whether the error also ends a show; the message itself goes on as the reason in
         // the load report.
         ErrorRule(e);
         TrackWimopulseAdLoadEvent("interstitial", e.data().value_or(""));
       }},
      {&WimoAds::OnInterstitialCached,
       [this](const WimoAdsEvent& e) {
         (void)e;
         SDKDebug::Log(kService, "WimoAds: Event interstitial ad cached");
         SetAdCached(std::nullopt, "interstitial");
       }},
      {&WimoAds::OnInterstitialVideoLoaded,
       [this](const WimoAdsEvent& e) {
         (void)e;
         SDKDebug::Log(kService, "WimoAds: Event interstitial video ad loaded");
         // A loaded video counts for both video types, so the records of "video" and
         // "interstitial_video" are marked together. The rewarded handler does the same, and
         // ShowAd empties both for the same reason. Tracking and the load report still name only
         // the type whose event arrived.
         SetAdLoaded(std::nullopt, "video");
         SetAdLoaded(std::nullopt, "interstitial_video");
         Track("load", "interstitial_video");
         TrackWimopulseAdLoadEvent("interstitial_video", "");
       }},
      {&WimoAds::OnInterstitialVideoOpened,
       [this](const WimoAdsEvent& e) {
         (void)e;
         SDKDebug::Log(kService, "WimoAds: Event interstitial video ad opened");
         AdStarted();
         // Cleared on open so that a result from an earlier show cannot leak into this one. Open,
         // completed, close gives AdCompleted(true); open, close without the completed event gives
         // AdCompleted(false). One flag serves all formats, which relies on a single full-screen
         // ad being shown at a time.
         completed = false;
         Track("show", "interstitial_video", GetImpressionData("interstitial_video"));
       }},
      {&WimoAds::OnInterstitialVideoClosed,
       [this](const WimoAdsEvent& e) {
         (void)e;
         SDKDebug::Log(kService, "WimoAds: Event interstitial video ad closed");
         AdCompleted(completed);
         Track("finished", "interstitial_video");
       }},
      {&WimoAds::OnInterstitialVideoCompleted,
       [this](const WimoAdsEvent& e) {
         (void)e;
         SDKDebug::Log(kService, "WimoAds: Event interstitial video ad completed");
         completed = true;
       }},
      {&WimoAds::OnInterstitialVideoClicked,
       [this](const WimoAdsEvent& e) {
         (void)e;
         SDKDebug::Log(kService, "WimoAds: Event interstitial video ad clicked");
         Track("click", "interstitial_video");
       }},
      {&WimoAds::OnInterstitialVideoNoFill,
       [this](const WimoAdsEvent& e) {
         (void)e;
         SDKDebug::Log(kService, "WimoAds: Event interstitial video ad no fill");
         // Unlike the loaded and cached handlers, a no-fill touches only its own type: the other
         // video type may still have an ad ready.
         SetAdEmpty(std::nullopt, "interstitial_video");
         TrackWimopulseAdLoadEvent("interstitial_video", "nofill");
       }},
      {&WimoAds::OnInterstitialVideoError,
       [this](const WimoAdsEvent& e) {
         (void)e;
         SDKDebug::Log(kService, "WimoAds: Event interstitial video ad error with message: " +
                                     e.data().value_or(""));
         ErrorRule(e);
         TrackWimopulseAdLoadEvent("interstitial_video", e.data().value_or(""));
       }},
      {&WimoAds::OnInterstitialVideoCached,
       [this](const WimoAdsEvent& e) {
         (void)e;
         SDKDebug::Log(kService, "WimoAds: Event interstitial video ad cached");
         SetAdCached(std::nullopt, "video");
         SetAdCached(std::nullopt, "interstitial_video");
       }},
      {&WimoAds::OnRewardedVideoLoaded,
       [this](const WimoAdsEvent& e) {
         (void)e;
         SDKDebug::Log(kService, "WimoAds: Event video ad loaded");
         SetAdLoaded(std::nullopt, "video");
         SetAdLoaded(std::nullopt, "interstitial_video");
         Track("load", "video");
         TrackWimopulseAdLoadEvent("video", "");
       }},
      {&WimoAds::OnRewardedVideoOpened,
       [this](const WimoAdsEvent& e) {
         (void)e;
         SDKDebug::Log(kService, "WimoAds: Event video ad opened");
         AdStarted();
         completed = false;
         Track("show", "video", GetImpressionData("video"));
       }},
      {&WimoAds::OnRewardedVideoClosed,
       [this](const WimoAdsEvent& e) {
         (void)e;
         SDKDebug::Log(kService, "WimoAds: Event video ad closed");
         AdCompleted(completed);
         Track("finished", "video");
       }},
      {&WimoAds::OnRewardedVideoCompleted,
       [this](const WimoAdsEvent& e) {
         (void)e;
         SDKDebug::Log(kService, "WimoAds: Event video ad completed");
         // Only records the fact; the closed handler passes it on, so AdCompleted(true) is not
         // reported until the ad is gone.
         completed = true;
       }},
      {&WimoAds::OnRewardedVideoClicked,
       [this](const WimoAdsEvent& e) {
         (void)e;
         SDKDebug::Log(kService, "WimoAds: Event video ad clicked");
         Track("click", "video");
       }},
      {&WimoAds::OnRewardedVideoNoFill,
       [this](const WimoAdsEvent& e) {
         (void)e;
         SDKDebug::Log(kService, "WimoAds: Event video ad no fill");
         SetAdEmpty(std::nullopt, "video");
         TrackWimopulseAdLoadEvent("video", "nofill");
       }},
      {&WimoAds::OnRewardedVideoError,
       [this](const WimoAdsEvent& e) {
         (void)e;
         SDKDebug::Log(kService,
                       "WimoAds: Event video ad error with message: " + e.data().value_or(""));
         ErrorRule(e);
         TrackWimopulseAdLoadEvent("video", e.data().value_or(""));
       }},
      {&WimoAds::OnRewardedVideoCached,
       [this](const WimoAdsEvent& e) {
         (void)e;
         SDKDebug::Log(kService, "WimoAds: Event video ad cached");
         SetAdCached(std::nullopt, "video");
         SetAdCached(std::nullopt, "interstitial_video");
       }},
      {&WimoAds::OnPlayableLoaded,
       [this](const WimoAdsEvent& e) {
         (void)e;
         SDKDebug::Log(kService, "WimoAds: Event playable ad loaded");
         SetAdLoaded(std::nullopt, "playable");
         Track("load", "playable");
         TrackWimopulseAdLoadEvent("playable", "");
       }},
      {&WimoAds::OnPlayableOpened,
       [this](const WimoAdsEvent& e) {
         (void)e;
         SDKDebug::Log(kService, "WimoAds: Event playable ad opened");
         AdStarted();
         // Follows the video pattern and not the interstitial one, since playables have a
         // completed event of their own.
         completed = false;
         Track("show", "playable", GetImpressionData("playable"));
       }},
      {&WimoAds::OnPlayableClosed,
       [this](const WimoAdsEvent& e) {
         (void)e;
         SDKDebug::Log(kService, "WimoAds: Event playable ad closed");
         AdCompleted(completed);
         Track("finished", "playable");
       }},
      {&WimoAds::OnPlayableCompleted,
       [this](const WimoAdsEvent& e) {
         (void)e;
         SDKDebug::Log(kService, "WimoAds: Event playable ad completed");
         completed = true;
       }},
      {&WimoAds::OnPlayableClicked,
       [this](const WimoAdsEvent& e) {
         (void)e;
         SDKDebug::Log(kService, "WimoAds: Event playable ad clicked");
         Track("click", "playable");
       }},
      {&WimoAds::OnPlayableNoFill,
       [this](const WimoAdsEvent& e) {
         (void)e;
         SDKDebug::Log(kService, "WimoAds: Event playable ad no fill");
         SetAdEmpty(std::nullopt, "playable");
         TrackWimopulseAdLoadEvent("playable", "nofill");
       }},
      {&WimoAds::OnPlayableError,
       [this](const WimoAdsEvent& e) {
         (void)e;
         SDKDebug::Log(kService,
                       "WimoAds: Event playable ad error with message: " + e.data().value_or(""));
         ErrorRule(e);
         TrackWimopulseAdLoadEvent("playable", e.data().value_or(""));
       }},
      {&WimoAds::OnPlayableCached,
       [this](const WimoAdsEvent& e) {
         (void)e;
         SDKDebug::Log(kService, "WimoAds: Event playable ad cached");
         SetAdCached(std::nullopt, "playable");
       }},
      {&WimoAds::OnPanelLoaded,
       [this](const WimoAdsEvent& e) {
         (void)e;
         SDKDebug::Log(kService, "WimoAds: Event panel ad loaded");
         SetAdLoaded(std::nullopt, "panel");
         Track("load", "panel");
         TrackWimopulseAdLoadEvent("panel", "");
       }},
      {&WimoAds::OnPanelShow,
       [this](const WimoAdsEvent& e) {
         (void)e;
         SDKDebug::Log(kService, "WimoAds: Event panel ad show");
         // Panels are tracked but do not go through AdStarted, AdCompleted or the completed flag,
         // so showing one does not enter the full-screen show cycle.
         Track("show", "panel", GetImpressionData("panel"));
       }},
      {&WimoAds::OnPanelClick,
       [this](const WimoAdsEvent& e) {
         (void)e;
         SDKDebug::Log(kService, "WimoAds: Event panel ad click");
         Track("click", "panel");
       }},
      {&WimoAds::OnPanelNoFill,
       [this](const WimoAdsEvent& e) {
         (void)e;
         SDKDebug::Log(kService, "WimoAds: Event panel ad no fill");
         SetAdEmpty(std::nullopt, "panel");
         TrackWimopulseAdLoadEvent("panel", "nofill");
       }},
      {&WimoAds::OnPanelError,
       [this](const WimoAdsEvent& e) {
         (void)e;
         SDKDebug::Log(kService, "WimoAds: Event panel ad error");
         // Reports the fixed reason "error" where the other formats pass the client's message, and
         // skips ErrorRule because a panel has no show to end.
         TrackWimopulseAdLoadEvent("panel", "error");
       }},
      {&WimoAds::OnConversionModelUpdate,
       [](const WimoAdsEvent& e) {
         (void)e;
         SDKDebug::Log(kService, "WimoAds: Conversion model updated");
         // The model is fetched from the facade only when someone listens. This handler uses
         // statics alone, hence no captured this.
         if (!ConversionModelUpdatedEvent.Empty())
           ConversionModelUpdatedEvent.Invoke(Facade().GetConversionModel());
       }},
  };
  // The handle returned by Add is stored beside its list, as the destructor needs both to undo the
  // subscription.
  for (const Row& r : rows) subscriptions_.push_back({r.event, r.event->Add(r.handler)});
}

// Ends the current show as not completed, unless the message contains TIMEOUT_ERROR, in which case
// the show state is left alone. The search is case-sensitive and matches anywhere in the text. An
// event without data is treated as an empty message, so it also leads to AdCompleted(false).
void WimoAdsWrapper::ErrorRule(const WimoAdsEvent& e) {
  if (e.data().value_or("").find("TIMEOUT_ERROR") == std::string::npos) AdCompleted(false);
}

// Reports on the record LoadAd last stored under this type. If that type was never requested, or
// its entry is null, nothing is sent; find is used so that the lookup does not add an entry.
// Success is taken from the record's current state and not from the reason, so callers must update
// the record first.
void WimoAdsWrapper::TrackWimopulseAdLoadEvent(const std::string& type, const std::string& reason) {
  auto it = lastAdData.find(type);
  if (it == lastAdData.end() || !it->second) return;
  const AdData& r = *it->second;
  WimoPulseListener::TrackAdLoaded(r.load_time, r.state == AdData::STATE_LOADED, reason, r.attempt,
                                   title.value_or(""), r.type);
}

// Without a known rate the result is empty, and Track then sends the event without revenue data.
// The rate is passed on unscaled as the value in USD.
std::optional<ImpressionData> WimoAdsWrapper::GetImpressionData(const std::string& type) const {
  double rate = 0;
  if (!TryGetImpressionRate(type, &rate)) return std::nullopt;
  ImpressionData data;
  data.ad_format = type;
  data.ad_platform = "WimoAds";
  data.currency = "USD";
  data.value = rate;
  return data;
}

// The impression pointer refers to the caller's optional and is valid only for the duration of
// this call; an empty optional becomes a null pointer.
void WimoAdsWrapper::Track(const char* event, const std::string& type,
                           const std::optional<ImpressionData>& impression) {
  TrackEvent(std::string(event), location_showing.get(), type, impression ? &*impression : nullptr,
             true);
}

// True means the request was handed to the client, not that an ad is available: that arrives
// through the loaded, no-fill or error event. A null record, one that is not empty, an unknown
// type or an exception gives false.
bool WimoAdsWrapper::LoadAd(const std::shared_ptr<AdData>& ad,
                            const AdPreferences& /*preferences*/) {
  try {
    // Accepting only empty records keeps a loading or loaded ad from being requested again.
    if (!ad || ad->state != AdData::STATE_EMPTY) return false;
    // Stored before the request goes out, so the event handlers can already find the record if the
    // client answers during the call.
    lastAdData[ad->type] = ad;
    struct Load {
      const char* type;
      const char* log;
      void (WimoAds::*load)();
    };
    // The type strings must match those used in SubscribeHandlers and ShowAd, since they are the
    // keys that tie a request to its events. A new format needs an entry in each place.
    static const Load loads[] = {
        {"interstitial", "WimoAds: Load interstitial ad", &WimoAds::LoadInterstitial},
        {"interstitial_video", "WimoAds: Load interstitial video ad",
         &WimoAds::LoadInterstitialVideo},
        {"video", "WimoAds: Load video ad", &WimoAds::LoadRewardedVideo},
        {"playable", "WimoAds: Load playable ad", &WimoAds::LoadPlayable},
        {"panel", "WimoAds: Load panel ad", &WimoAds::LoadPanel},
    };
    for (const Load& l : loads) {
      if (ad->type != l.type) continue;
      SDKDebug::Log(kService, l.log);
      // Marked before the client is called; the other way round, a result raised during the call
      // would be overwritten by the loading state.
      ad->SetStartedLoading();
      (Facade().*l.load)();
      return true;
    }
    return false;
  } catch (const std::exception& e) {
    WimoLogger::Log(std::string("WimoAds LoadAd exception: ") + e.what());
    return false;
  }
}

// Chooses between a fresh and a cached ad, clears the records a fresh show uses up, and calls the
// matching facade method. For full-screen formats true means the show was requested; AdStarted
// follows with the opened event.
bool WimoAdsWrapper::ShowAd(const std::shared_ptr<AdData>& ad) {
  try {
    if (!ad) return false;
    // Read before the base class call, so the choice reflects the record as it was handed in. A
    // loaded record takes the normal path even if a cached ad exists as well; the cached path is
    // for a record that is, say, empty or still loading but has is_ad_cached set.
    const bool cached = ad->state != AdData::STATE_LOADED && ad->is_ad_cached;
    AdService::ShowAd(ad);
    const std::string& type = ad->type;
    // The panel is handled apart from the table: it does not set STATE_SHOWING_AD, and its record
    // is not emptied here. The false returned after ShowPanel therefore does not mean that the
    // show failed.
    if (type == "panel") {
      SDKDebug::Log(kService, "WimoAds: Show panel ad");
      Facade().ShowPanel(true);
      return false;
    }
    struct Show {
      const char* type;
      const char* log;
      void (WimoAds::*cached)();
      void (WimoAds::*normal)();
      std::vector<const char*> emptied;  // all records of these types; none: this record
    };
    // Both video rows empty the same two types, because a loaded event marks both. Showing a
    // "video" ad thus also clears "interstitial_video", so the same ad is not offered twice.
    static const Show shows[] = {
        {"interstitial",
         "WimoAds: Show interstitial ad",
         &WimoAds::ShowCachedInterstitial,
         &WimoAds::ShowInterstitial,
         {}},
        {"interstitial_video",
         "WimoAds: Show interstitial video ad",
         &WimoAds::ShowCachedInterstitialVideo,
         &WimoAds::ShowInterstitialVideo,
         {"video", "interstitial_video"}},
        {"video",
         "WimoAds: Show video ad",
         &WimoAds::ShowCachedRewardedVideo,
         &WimoAds::ShowRewardedVideo,
         {"video", "interstitial_video"}},
        {"playable",
         "WimoAds: Show playable ad",
         &WimoAds::ShowCachedPlayable,
         &WimoAds::ShowPlayable,
         {"playable"}},
    };
    for (const Show& s : shows) {
      if (type != s.type) continue;
      SDKDebug::Log(kService, s.log);
      state = STATE_SHOWING_AD;
      WimoAds& facade = Facade();
      if (cached) {
        (facade.*s.cached)();
      } else {
        // Only the normal path empties records; a cached show leaves them as they are, so a load
        // in progress is not disturbed. Emptying comes before the show call, so a loaded event
        // raised during that call is not wiped afterwards.
        if (s.emptied.empty())
          ad->SetEmpty();
        else
          for (const char* t : s.emptied) SetAdEmpty(std::nullopt, t);
        (facade.*s.normal)();
      }
      return true;
    }
    return false;
  } catch (const std::exception& e) {
    WimoLogger::Log(std::string("WimoAds ShowAd exception: ") + e.what());
    return false;
  }
}

// Has no try block, so a missing facade instance surfaces as an exception in the caller.
void WimoAdsWrapper::HidePanelAd(bool show_animation) {
  SDKDebug::Log(kService, "WimoAds: Hide panel ad");
  Facade().HidePanel(show_animation);
}

void WimoAdsWrapper::Update() {
  AdService::Update();
}

// Looks for the console and, if it is absent, tries again after a delay with one try less.
// Starting from 5, the lookups happen at about 0, 1, 2, 3 and 4 seconds; the timer after the fifth
// arrives with 0 and stops at the first line, so the counter ends at 5.
void WimoAdsWrapper::AddDebugConsoleTab(int tries) {
  if (tries < 1) return;
  ++console_tab_lookups;
  // The pending retry holds only a weak reference: once the adapter is destroyed, lock fails and
  // the chain ends without touching it.
  std::weak_ptr<WimoAdsWrapper*> weak = self_;
  if (!DebugConsole::instance) {
    engine::Timers::After(CONSOLE_TAB_RETRY_SECONDS, [weak, tries] {
      // The timer callback only passes the work on; locking the reference and using the adapter
      // both happen on the main thread.
      engine::MainThread::Post([weak, tries] {
        if (auto self = weak.lock()) (*self)->AddDebugConsoleTab(tries - 1);
      });
    });
    return;
  }
  try {
    std::shared_ptr<engine::ResourceRequest> request =
        engine::Resources::LoadAsync<engine::Prefab>(CONSOLE_TAB_TEMPLATE);
    // Captures nothing, so it can run after the adapter is gone. The console is checked again
    // because it may have disappeared while the prefab was loading; a failed load gives a null
    // prefab and adds no tab.
    auto install = [](engine::ResourceRequest& r) {
      std::shared_ptr<engine::Prefab> tab = r.As<engine::Prefab>();
      if (!tab || !DebugConsole::instance) return;
      // Removing first replaces a tab of the same name left by an earlier install, which avoids a
      // duplicate.
      DebugConsole::RemoveTab(CONSOLE_TAB_NAME);
      DebugConsole::AddTab(CONSOLE_TAB_NAME, tab);
    };
    // A request that is already finished is installed directly, without relying on the completed
    // event firing for a late subscriber.
    if (request->isDone()) {
      install(*request);
    } else {
      // Keeps a reference to the request beyond this method while it is pending.
      tab_request_ = request;
      request->completed.Add(install);
    }
  } catch (const std::exception& e) {
    // The tab is optional: a failure to start the load is logged as a warning and does not stop
    // Init from enabling the adapter.
    WimoLogger::LogWarning(std::string("WimoAds: console tab not added: ") + e.what());
  }
}

}  // namespace WimoWORKS::Ads
