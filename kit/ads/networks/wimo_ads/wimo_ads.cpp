/*
 * Passes ad calls from the app to one shared native bridge and sends the bridge's callbacks out
 * through class-wide handler lists. The bridge slot, the init flag, the waiting queue and the
 * handler lists are all static, so a call through any WimoAds object acts on the same state. Awake
 * must run before InitNativeBridge, which takes the object name and the callback target from
 * `instance`. Calls made before Init fall into three kinds: settings go straight to the bridge,
 * loads and shows are dropped, and the filter and target campaign operations are queued until Init
 * runs them.
 */
#include "kit/ads/networks/wimo_ads/wimo_ads.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "engine/core/object.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_manager.h"
#include "kit/ads/ad_services.h"
#include "kit/ads/networks/wimo_ads/wimo_ads_android.h"
#include "kit/foundation/wimo_logger.h"

namespace WimoWORKS::Ads {

namespace {

using Logging::WimoLogger;

// Holds the one bridge shared by all calls. It returns a reference so that wimoAds can fill the
// slot and Reset can empty it. As a function-local static it is built on first use, so it does not
// depend on the order in which other statics are set up.
std::shared_ptr<INativeBridge>& BridgeSlot() {
  static std::shared_ptr<INativeBridge> bridge;
  return bridge;
}

// Operations waiting for Init, in call order.
std::vector<std::function<void()>>& Waiting() {
  // Filled by WhenInitialized and emptied by Init, which runs the entries, or by Reset, which
  // discards them unrun.
  static std::vector<std::function<void()>> waiting;
  return waiting;
}

// Wraps a receiver method as a delegate for the bridge. The Ref is copied at binding time, so a
// later change of `instance` does not redirect delegates already handed over; SetEventCallbacks
// must run again for that.
EventCallbackDelegate Bound(void (WimoAds::*receiver)(const std::string&)) {
  engine::Ref<WimoAds> self = WimoAds::instance;
  return [self, receiver](const std::string& message) {
    // The Ref is resolved on each call, not once at binding, so a callback that finds no facade is
    // dropped instead of calling through a null pointer.
    if (WimoAds* facade = self.get()) (facade->*receiver)(message);
  };
}

}  // namespace

// Can return null: when bridge_factory yields an empty pointer the slot stays empty, and the
// factory is asked again on the next call. That is why callers here test the result before using
// it.
INativeBridge* WimoAds::wimoAds() {
  std::shared_ptr<INativeBridge>& bridge = BridgeSlot();
  if (!bridge) bridge = bridge_factory ? bridge_factory() : std::make_shared<WimoAdsAndroid>();
  return bridge.get();
}

// Reset walks this list to clear the handlers, so an event left out of it would keep its
// subscribers across a reset. The entries are addresses of the static lists themselves, not
// copies.
const std::vector<WimoAds::Handlers*>& WimoAds::Events() {
  static const std::vector<Handlers*> events = {&OnInterstitialLoaded,
                                                &OnInterstitialOpened,
                                                &OnInterstitialClicked,
                                                &OnInterstitialClosed,
                                                &OnInterstitialNoFill,
                                                &OnInterstitialError,
                                                &OnInterstitialCached,
                                                &OnInterstitialVideoLoaded,
                                                &OnInterstitialVideoOpened,
                                                &OnInterstitialVideoClosed,
                                                &OnInterstitialVideoCompleted,
                                                &OnInterstitialVideoClicked,
                                                &OnInterstitialVideoNoFill,
                                                &OnInterstitialVideoError,
                                                &OnInterstitialVideoCached,
                                                &OnRewardedVideoLoaded,
                                                &OnRewardedVideoOpened,
                                                &OnRewardedVideoClosed,
                                                &OnRewardedVideoCompleted,
                                                &OnRewardedVideoClicked,
                                                &OnRewardedVideoNoFill,
                                                &OnRewardedVideoError,
                                                &OnRewardedVideoCached,
                                                &OnPlayableLoaded,
                                                &OnPlayableOpened,
                                                &OnPlayableClosed,
                                                &OnPlayableCompleted,
                                                &OnPlayableClicked,
                                                &OnPlayableNoFill,
                                                &OnPlayableError,
                                                &OnPlayableCached,
                                                &OnPanelLoaded,
                                                &OnPanelShow,
                                                &OnPanelClick,
                                                &OnPanelNoFill,
                                                &OnPanelError,
                                                &OnConversionModelUpdate,
                                                &OnLoggedNativeMessage};
  return events;
}

// Handler lists are cleared in place because the events are references that cannot be rebound, and
// Events() holds their addresses. Waiting operations are discarded without running, so a task
// already returned by GetFilters or GetTargetAdCampaign stays incomplete.
void WimoAds::Reset() {
  BridgeSlot().reset();
  bridge_factory = nullptr;
  is_initialized = false;
  // WhenInitialized looks at this task and not at is_initialized, so a fresh, incomplete task is
  // needed to make operations queue again after a reset.
  initialization_completion = engine::Task<bool>();
  instance.reset();
  Waiting().clear();
  for (Handlers* h : Events()) h->Clear();
}

// The first object to arrive becomes `instance` and survives scene loads. The bridge is created
// before that check, so it exists even when this object turns out to be a duplicate.
void WimoAds::Awake() {
  wimoAds();
  if (!instance) {
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
  } else if (instance->gameObject() != gameObject()) {
    engine::Destroy(gameObject());
  }
}

// Common end of all the receivers: pairs the id with the raw message and invokes the given list.
// The caller picks both the id and the list, so the two must name the same event.
void WimoAds::ParseEvent(WimoAdsEvent::EventId _event, const std::string& _message,
                         const Handlers& handlers) {
  // With no subscribers the WimoAdsEvent is not even constructed, so the message is not looked at.
  if (handlers.Empty()) return;
  handlers.Invoke(WimoAdsEvent(_event, _message));
}

// Acts on `instance` and not on `this`, so calling it through another WimoAds object still binds
// the persistent one. The missing bridge is checked first: without a bridge the call returns
// quietly, even when there is no instance to complain about.
void WimoAds::InitNativeBridge() {
  INativeBridge* bridge = wimoAds();
  if (!bridge) return;
  WimoAds* facade = instance.get();
  if (!facade)
    throw std::logic_error("WimoAds: InitNativeBridge needs a WimoAds object in the scene");
  // The name is read once, here. Messages addressed by object name rely on it, so renaming the
  // game object afterwards would leave the bridge with the old name.
  bridge->InitNativeBridge(facade->gameObject()->name());
  facade->SetEventCallbacks();
}

// Hands over one delegate for each of the 38 events: 7 + 8 + 8 + 8 + 5 in the five ad groups, plus
// 2 single ones. Bound reads `instance`, which InitNativeBridge has checked before calling this.
void WimoAds::SetEventCallbacks() {
  INativeBridge* bridge = wimoAds();
  if (!bridge) return;
  // All delegates have the same type, so a swapped pair compiles and sends events to the wrong
  // list. The order here differs from the video groups: clicked comes before closed, and there is
  // no completed callback.
  bridge->SetInterstitialEventCallbacks(
      Bound(&WimoAds::OnInterstitialLoadedCallback), Bound(&WimoAds::OnInterstitialOpenedCallback),
      Bound(&WimoAds::OnInterstitialClickedCallback), Bound(&WimoAds::OnInterstitialClosedCallback),
      Bound(&WimoAds::OnInterstitialNoFillCallback), Bound(&WimoAds::OnInterstitialErrorCallback),
      Bound(&WimoAds::OnInterstitialCachedCallback));
  // Order for this group and the next two: loaded, opened, closed, completed, clicked, no fill,
  // error, cached.
  bridge->SetInterstitialVideoEventCallbacks(Bound(&WimoAds::OnInterstitialVideoLoadedCallback),
                                             Bound(&WimoAds::OnInterstitialVideoOpenedCallback),
                                             Bound(&WimoAds::OnInterstitialVideoClosedCallback),
                                             Bound(&WimoAds::OnInterstitialVideoCompletedCallback),
                                             Bound(&WimoAds::OnInterstitialVideoClickedCallback),
                                             Bound(&WimoAds::OnInterstitialVideoNoFillCallback),
                                             Bound(&WimoAds::OnInterstitialVideoErrorCallback),
                                             Bound(&WimoAds::OnInterstitialVideoCachedCallback));
  bridge->SetRewardedVideoEventCallbacks(Bound(&WimoAds::OnRewardedVideoLoadedCallback),
                                         Bound(&WimoAds::OnRewardedVideoOpenedCallback),
                                         Bound(&WimoAds::OnRewardedVideoClosedCallback),
                                         Bound(&WimoAds::OnRewardedVideoCompletedCallback),
                                         Bound(&WimoAds::OnRewardedVideoClickedCallback),
                                         Bound(&WimoAds::OnRewardedVideoNoFillCallback),
                                         Bound(&WimoAds::OnRewardedVideoErrorCallback),
                                         Bound(&WimoAds::OnRewardedVideoCachedCallback));
  bridge->SetPlayableEventCallbacks(
      Bound(&WimoAds::OnPlayableLoadedCallback), Bound(&WimoAds::OnPlayableOpenedCallback),
      Bound(&WimoAds::OnPlayableClosedCallback), Bound(&WimoAds::OnPlayableCompletedCallback),
      Bound(&WimoAds::OnPlayableClickedCallback), Bound(&WimoAds::OnPlayableNoFillCallback),
      Bound(&WimoAds::OnPlayableErrorCallback), Bound(&WimoAds::OnPlayableCachedCallback));
  // Panels have five callbacks only; there is none for closed, completed or cached.
  bridge->SetPanelEventCallbacks(
      Bound(&WimoAds::OnPanelLoadedCallback), Bound(&WimoAds::OnPanelShowCallback),
      Bound(&WimoAds::OnPanelClickCallback), Bound(&WimoAds::OnPanelNoFillCallback),
      Bound(&WimoAds::OnPanelErrorCallback));
  bridge->SetConversionModelUpdated(Bound(&WimoAds::OnConversionModelUpdateCallback));
  bridge->SetMessageLoggedEventCallback(Bound(&WimoAds::OnLoggedNativeMessageCallback));
}

// Takes effect once; later calls return at the first line until Reset. Without a bridge it also
// returns, leaving the flag and the queue untouched so that a later call can still succeed.
void WimoAds::Init() {
  if (is_initialized) return;
  INativeBridge* bridge = wimoAds();
  if (!bridge) return;
  // Runs before any state changes. If it throws, is_initialized stays false and the queued
  // operations are kept, so Init can be called again.
  bridge->Init();
  is_initialized = true;
  // Must come before the queue is run: an operation that itself calls WhenInitialized then runs at
  // once instead of being pushed onto a queue nobody will drain again.
  initialization_completion.SetResult(true);
  // The queue is moved to a local first, so the loop stays valid even if an operation leads to
  // Waiting() being changed, for example by Reset. The clear that follows is needed because a
  // moved-from vector has no guaranteed content.
  std::vector<std::function<void()>> waiting = std::move(Waiting());
  Waiting().clear();
  for (auto& op : waiting) op();
}

// The flag is tested first, so before Init this does not create the bridge as a side effect.
bool WimoAds::Ready() {
  return is_initialized && wimoAds() != nullptr;
}

// Runs op inside the caller's own call once Init is done, so anything op throws reaches that
// caller; otherwise it would come out of Init.
void WimoAds::WhenInitialized(std::function<void()> op) {
  if (initialization_completion.IsCompleted())
    op();
  else
    Waiting().push_back(std::move(op));
}

namespace {

// A fire-and-forget operation ends with an error only in the log.
void Logged(const char* operation, const std::function<void()>& op) {
  try {
    op();
  } catch (const std::exception& e) {
    WimoLogger::LogFormat(engine::LogType::Error, "WimoAds: {0} failed: {1}", operation, e.what());
  }
}

}  // namespace

// With no bridge the request is dropped and not queued. Otherwise it shares one queue with the
// other asynchronous operations: AddFilter("a") followed by GetFilters(), both before Init, reach
// the bridge in that order when Init runs.
void WimoAds::AddFilter(const std::string& _filter) {
  if (!wimoAds()) return;
  // The outer lambda copies the string because it may run long after the caller's argument is
  // gone. The inner one can capture by reference since Logged calls it immediately. The bridge is
  // looked up again at run time, so no raw pointer is kept in the queue.
  WhenInitialized([_filter] { Logged("AddFilter", [&] { wimoAds()->AddFilter(_filter); }); });
}

void WimoAds::RemoveFilter(const std::string& _filter) {
  if (!wimoAds()) return;
  WhenInitialized([_filter] { Logged("RemoveFilter", [&] { wimoAds()->RemoveFilter(_filter); }); });
}

// Queued together with the filter calls, so its place relative to them is kept as well. Bridge
// errors end in the log and the caller is not told.
void WimoAds::SetTargetAdCampaign(const std::string& _campaign_id) {
  if (!wimoAds()) return;
  WhenInitialized([_campaign_id] {
    Logged("SetTargetAdCampaign", [&] { wimoAds()->SetTargetAdCampaign(_campaign_id); });
  });
}

// With no bridge the task is returned already completed with an empty list, so the caller cannot
// tell that case from a bridge that has no filters.
engine::Task<std::vector<std::string>> WimoAds::GetFilters() {
  engine::Task<std::vector<std::string>> result;
  if (!wimoAds()) {
    result.SetResult({});
    return result;
  }
  // The lambda holds its own copy of the task, and completing that copy is what completes the one
  // returned to the caller. It is mutable because a captured copy is const by default. After Init
  // this runs before the return below.
  WhenInitialized(
      [result]() mutable { result.RunAndComplete([] { return wimoAds()->GetFilters(); }); });
  return result;
}

// Works like GetFilters, with an empty string as the result when there is no bridge.
engine::Task<std::string> WimoAds::GetTargetAdCampaign() {
  engine::Task<std::string> result;
  if (!wimoAds()) {
    result.SetResult({});
    return result;
  }
  WhenInitialized([result]() mutable {
    result.RunAndComplete([] { return wimoAds()->GetTargetAdCampaign(); });
  });
  return result;
}

// Does not wait for Init and is not queued, unlike the two getters above. The result is null when
// there is no bridge, so callers must test it.
std::shared_ptr<ConversionModel> WimoAds::GetConversionModel() {
  INativeBridge* b = wimoAds();
  return b ? b->GetConversionModel() : nullptr;
}

// Before Init the request is dropped and not remembered: ShowPanel(true) followed by Init shows
// nothing until it is called again.
void WimoAds::ShowPanel(bool _animated) {
  if (!Ready()) return;
  // The offset is read from AdServices at this moment, so it must be set before the call; changing
  // it later has no effect through this class until the next ShowPanel.
  wimoAds()->ShowPanel(_animated, AdServices::panel_offset);
}

void WimoAds::HidePanel(bool _animated) {
  if (Ready()) wimoAds()->HidePanel(_animated);
}

// First of the plain settings, which share one pattern: they ignore Ready, so they can be made
// before Init, and they go to the bridge at once, creating it if needed. Nothing is stored here,
// so a setting made while there is no bridge is lost.
void WimoAds::SetDebugMode(bool _state) {
  if (INativeBridge* b = wimoAds()) b->SetDebugMode(_state);
}

// The number goes on unchanged, as in the other timeout and limit setters. Zero and negative
// values are not filtered here.
void WimoAds::SetCacheIdleTimeout(int _limit) {
  if (INativeBridge* b = wimoAds()) b->SetCacheIdleTimeout(_limit);
}

void WimoAds::SetCacheFailedTimeout(int _limit) {
  if (INativeBridge* b = wimoAds()) b->SetCacheFailedTimeout(_limit);
}

void WimoAds::SetCacheHandleTimeout(int _limit) {
  if (INativeBridge* b = wimoAds()) b->SetCacheHandleTimeout(_limit);
}

void WimoAds::SetConnectionTimeout(int _limit) {
  if (INativeBridge* b = wimoAds()) b->SetConnectionTimeout(_limit);
}

void WimoAds::SetVastUrl(const std::string& _url) {
  if (INativeBridge* b = wimoAds()) b->SetVastUrl(_url);
}

// Separate from Init despite the name: it neither sets is_initialized nor releases the waiting
// operations.
void WimoAds::InitSharedData(const std::string& _suite_name) {
  if (INativeBridge* b = wimoAds()) b->InitSharedData(_suite_name);
}

void WimoAds::SetCacheStaticLimit(int _limit) {
  if (INativeBridge* b = wimoAds()) b->SetCacheStaticLimit(_limit);
}

void WimoAds::SetCacheVideoLimit(int _limit) {
  if (INativeBridge* b = wimoAds()) b->SetCacheVideoLimit(_limit);
}

void WimoAds::SetCachePanelLimit(int _limit) {
  if (INativeBridge* b = wimoAds()) b->SetCachePanelLimit(_limit);
}

// The limit and the on/off state of the queue are independent calls; setting a limit here does not
// switch the queue on through SetCachedAdsQueueState.
void WimoAds::SetCachedAdsQueueLimit(int _limit) {
  if (INativeBridge* b = wimoAds()) b->SetCachedAdsQueueLimit(_limit);
}

void WimoAds::SetAutoCacheStaticState(bool _state) {
  if (INativeBridge* b = wimoAds()) b->SetAutoCacheStaticState(_state);
}

void WimoAds::SetAutoCacheVideoState(bool _state) {
  if (INativeBridge* b = wimoAds()) b->SetAutoCacheVideoState(_state);
}

void WimoAds::SetAutoCachePanelState(bool _state) {
  if (INativeBridge* b = wimoAds()) b->SetAutoCachePanelState(_state);
}

void WimoAds::SetCachedAdsQueueState(bool _state) {
  if (INativeBridge* b = wimoAds()) b->SetCachedAdsQueueState(_state);
}

// A setter although its name lacks the prefix: it passes the duration on and returns nothing.
void WimoAds::InterstitialVideoDuration(int _duration) {
  if (INativeBridge* b = wimoAds()) b->InterstitialVideoDuration(_duration);
}

void WimoAds::SetCloseableVideo(bool _state) {
  if (INativeBridge* b = wimoAds()) b->SetCloseableVideo(_state);
}

// The capping switches from here on only pass a flag. This class does not tie them to the numeric
// limits further down, so a caller that wants both has to make both calls.
void WimoAds::SetCampaignCappingState(bool _state) {
  if (INativeBridge* b = wimoAds()) b->SetCampaignCappingState(_state);
}

void WimoAds::SetCreativeCappingState(bool _state) {
  if (INativeBridge* b = wimoAds()) b->SetCreativeCappingState(_state);
}

void WimoAds::SetGameCappingState(bool _state) {
  if (INativeBridge* b = wimoAds()) b->SetGameCappingState(_state);
}

void WimoAds::SetCampaignInRowCappingState(bool _state) {
  if (INativeBridge* b = wimoAds()) b->SetCampaignInRowCappingState(_state);
}

void WimoAds::SetCreativeInRowCappingState(bool _state) {
  if (INativeBridge* b = wimoAds()) b->SetCreativeInRowCappingState(_state);
}

void WimoAds::SetGameInRowCappingState(bool _state) {
  if (INativeBridge* b = wimoAds()) b->SetGameInRowCappingState(_state);
}

void WimoAds::SetCampaignMaxLoadsCappingState(bool _state) {
  if (INativeBridge* b = wimoAds()) b->SetCampaignMaxLoadsCappingState(_state);
}

void WimoAds::SetCreativeMaxLoadsCappingState(bool _state) {
  if (INativeBridge* b = wimoAds()) b->SetCreativeMaxLoadsCappingState(_state);
}

void WimoAds::SetGameMaxLoadsCappingState(bool _state) {
  if (INativeBridge* b = wimoAds()) b->SetGameMaxLoadsCappingState(_state);
}

void WimoAds::SetCampaignsCappedByAdType(bool _state) {
  if (INativeBridge* b = wimoAds()) b->SetCampaignsCappedByAdType(_state);
}

void WimoAds::SetCreativeCappedByAdType(bool _state) {
  if (INativeBridge* b = wimoAds()) b->SetCreativeCappedByAdType(_state);
}

void WimoAds::SetGamesCappedByAdType(bool _state) {
  if (INativeBridge* b = wimoAds()) b->SetGamesCappedByAdType(_state);
}

// Sends the number alone: SetCampaignsInRowLimit(3) does not also call
// SetCampaignInRowCappingState(true).
void WimoAds::SetCampaignsInRowLimit(int _limit) {
  if (INativeBridge* b = wimoAds()) b->SetCampaignsInRowLimit(_limit);
}

void WimoAds::SetCreativeInRowLimit(int _limit) {
  if (INativeBridge* b = wimoAds()) b->SetCreativeInRowLimit(_limit);
}

void WimoAds::SetGameInRowLimit(int _limit) {
  if (INativeBridge* b = wimoAds()) b->SetGameInRowLimit(_limit);
}

void WimoAds::SetCappingPerCampaign(int _limit) {
  if (INativeBridge* b = wimoAds()) b->SetCappingPerCampaign(_limit);
}

void WimoAds::SetCappingPerCreative(int _limit) {
  if (INativeBridge* b = wimoAds()) b->SetCappingPerCreative(_limit);
}

void WimoAds::SetCappingPerGame(int _limit) {
  if (INativeBridge* b = wimoAds()) b->SetCappingPerGame(_limit);
}

void WimoAds::SetInstalledAppTracking(bool _value) {
  if (INativeBridge* b = wimoAds()) b->SetInstalledAppTracking(_value);
}

// Writes through the bridge and not through WimoLogger, so without a bridge the text is lost.
void WimoAds::Print(const std::string& _tag, const std::string& _message) {
  if (INativeBridge* b = wimoAds()) b->Print(_tag, _message);
}

// Takes no URL and checks for none. A URL given to SetInstallTrackingUrl goes to the bridge in its
// own call, so the bridge sees the two in whatever order the caller makes them.
void WimoAds::TrackInstall() {
  if (INativeBridge* b = wimoAds()) b->TrackInstall();
}

void WimoAds::SetInstallTrackingUrl(const std::string& _tracking_url) {
  if (INativeBridge* b = wimoAds()) b->SetInstallTrackingUrl(_tracking_url);
}

void WimoAds::SetSingularEnabled(bool _enabled) {
  if (INativeBridge* b = wimoAds()) b->SetSingularEnabled(_enabled);
}

// Loads and shows pass through Ready and are silently dropped before Init; they are not queued and
// raise no event themselves. A caller waiting for a loaded or error event after such a call would
// wait in vain.
void WimoAds::LoadInterstitial() {
  if (Ready()) wimoAds()->LoadInterstitial();
}

// Does not check that a load came first; that order is left to the caller, and the outcome comes
// back through the interstitial events.
void WimoAds::ShowInterstitial() {
  if (Ready()) wimoAds()->ShowInterstitial();
}

void WimoAds::ShowCachedInterstitial() {
  if (Ready()) wimoAds()->ShowCachedInterstitial();
}

void WimoAds::LoadInterstitialVideo() {
  if (Ready()) wimoAds()->LoadInterstitialVideo();
}

void WimoAds::ShowInterstitialVideo() {
  if (Ready()) wimoAds()->ShowInterstitialVideo();
}

void WimoAds::ShowCachedInterstitialVideo() {
  if (Ready()) wimoAds()->ShowCachedInterstitialVideo();
}

void WimoAds::LoadRewardedVideo() {
  if (Ready()) wimoAds()->LoadRewardedVideo();
}

// Returns nothing about the outcome. Completed and closed arrive as separate events, so code that
// depends on the video being completed has to subscribe to OnRewardedVideoCompleted.
void WimoAds::ShowRewardedVideo() {
  if (Ready()) wimoAds()->ShowRewardedVideo();
}

void WimoAds::ShowCachedRewardedVideo() {
  if (Ready()) wimoAds()->ShowCachedRewardedVideo();
}

void WimoAds::LoadPlayable() {
  if (Ready()) wimoAds()->LoadPlayable();
}

void WimoAds::ShowPlayable() {
  if (Ready()) wimoAds()->ShowPlayable();
}

void WimoAds::ShowCachedPlayable() {
  if (Ready()) wimoAds()->ShowCachedPlayable();
}

// Independent of ShowPanel, which does not call it or check for its result.
void WimoAds::LoadPanel() {
  if (Ready()) wimoAds()->LoadPanel();
}
// Pattern for all the receivers below. They can be reached through a delegate made by Bound or
// through an object message registered in RegisterWimoAdsTypes. A message "x" arriving here
// becomes WimoAdsEvent(INTERSTITIAL_LOADED, "x") and goes to the handlers in OnInterstitialLoaded.
// Only static lists are used, so it makes no difference which object receives it.
void WimoAds::OnInterstitialLoadedCallback(const std::string& _message) {
  ParseEvent(WimoAdsEvent::EventId::INTERSTITIAL_LOADED, _message, OnInterstitialLoaded);
}
void WimoAds::OnInterstitialOpenedCallback(const std::string& _message) {
  ParseEvent(WimoAdsEvent::EventId::INTERSTITIAL_OPENED, _message, OnInterstitialOpened);
}
void WimoAds::OnInterstitialClickedCallback(const std::string& _message) {
  ParseEvent(WimoAdsEvent::EventId::INTERSTITIAL_CLICKED, _message, OnInterstitialClicked);
}
void WimoAds::OnInterstitialClosedCallback(const std::string& _message) {
  ParseEvent(WimoAdsEvent::EventId::INTERSTITIAL_CLOSED, _message, OnInterstitialClosed);
}
// No fill is raised apart from error, so a subscriber to OnInterstitialError alone does not hear
// of it. The other ad groups keep the same split.
void WimoAds::OnInterstitialNoFillCallback(const std::string& _message) {
  ParseEvent(WimoAdsEvent::EventId::INTERSTITIAL_NOFILL, _message, OnInterstitialNoFill);
}
void WimoAds::OnInterstitialErrorCallback(const std::string& _message) {
  ParseEvent(WimoAdsEvent::EventId::INTERSTITIAL_ERROR, _message, OnInterstitialError);
}
// Cached and loaded have separate ids and lists; this does not also raise OnInterstitialLoaded.
void WimoAds::OnInterstitialCachedCallback(const std::string& _message) {
  ParseEvent(WimoAdsEvent::EventId::INTERSTITIAL_CACHED, _message, OnInterstitialCached);
}
void WimoAds::OnInterstitialVideoLoadedCallback(const std::string& _message) {
  ParseEvent(WimoAdsEvent::EventId::INTERSTITIAL_VIDEO_LOADED, _message, OnInterstitialVideoLoaded);
}
void WimoAds::OnInterstitialVideoOpenedCallback(const std::string& _message) {
  ParseEvent(WimoAdsEvent::EventId::INTERSTITIAL_VIDEO_OPENED, _message, OnInterstitialVideoOpened);
}
void WimoAds::OnInterstitialVideoClosedCallback(const std::string& _message) {
  ParseEvent(WimoAdsEvent::EventId::INTERSTITIAL_VIDEO_CLOSED, _message, OnInterstitialVideoClosed);
}
void WimoAds::OnInterstitialVideoCompletedCallback(const std::string& _message) {
  ParseEvent(WimoAdsEvent::EventId::INTERSTITIAL_VIDEO_COMPLETED, _message,
             OnInterstitialVideoCompleted);
}
void WimoAds::OnInterstitialVideoClickedCallback(const std::string& _message) {
  ParseEvent(WimoAdsEvent::EventId::INTERSTITIAL_VIDEO_CLICKED, _message,
             OnInterstitialVideoClicked);
}
void WimoAds::OnInterstitialVideoNoFillCallback(const std::string& _message) {
  ParseEvent(WimoAdsEvent::EventId::INTERSTITIAL_VIDEO_NOFILL, _message, OnInterstitialVideoNoFill);
}
void WimoAds::OnInterstitialVideoErrorCallback(const std::string& _message) {
  ParseEvent(WimoAdsEvent::EventId::INTERSTITIAL_VIDEO_ERROR, _message, OnInterstitialVideoError);
}
void WimoAds::OnInterstitialVideoCachedCallback(const std::string& _message) {
  ParseEvent(WimoAdsEvent::EventId::INTERSTITIAL_VIDEO_CACHED, _message, OnInterstitialVideoCached);
}
void WimoAds::OnRewardedVideoLoadedCallback(const std::string& _message) {
  ParseEvent(WimoAdsEvent::EventId::REWARDED_VIDEO_LOADED, _message, OnRewardedVideoLoaded);
}
void WimoAds::OnRewardedVideoOpenedCallback(const std::string& _message) {
  ParseEvent(WimoAdsEvent::EventId::REWARDED_VIDEO_OPENED, _message, OnRewardedVideoOpened);
}
void WimoAds::OnRewardedVideoClosedCallback(const std::string& _message) {
  ParseEvent(WimoAdsEvent::EventId::REWARDED_VIDEO_CLOSED, _message, OnRewardedVideoClosed);
}
// Passes on completed alone. No state is kept between receivers, so nothing here checks that an
// opened event came before or that a closed one follows.
void WimoAds::OnRewardedVideoCompletedCallback(const std::string& _message) {
  ParseEvent(WimoAdsEvent::EventId::REWARDED_VIDEO_COMPLETED, _message, OnRewardedVideoCompleted);
}
void WimoAds::OnRewardedVideoClickedCallback(const std::string& _message) {
  ParseEvent(WimoAdsEvent::EventId::REWARDED_VIDEO_CLICKED, _message, OnRewardedVideoClicked);
}
void WimoAds::OnRewardedVideoNoFillCallback(const std::string& _message) {
  ParseEvent(WimoAdsEvent::EventId::REWARDED_VIDEO_NOFILL, _message, OnRewardedVideoNoFill);
}
void WimoAds::OnRewardedVideoErrorCallback(const std::string& _message) {
  ParseEvent(WimoAdsEvent::EventId::REWARDED_VIDEO_ERROR, _message, OnRewardedVideoError);
}
void WimoAds::OnRewardedVideoCachedCallback(const std::string& _message) {
  ParseEvent(WimoAdsEvent::EventId::REWARDED_VIDEO_CACHED, _message, OnRewardedVideoCached);
}
void WimoAds::OnPlayableLoadedCallback(const std::string& _message) {
  ParseEvent(WimoAdsEvent::EventId::PLAYABLE_LOADED, _message, OnPlayableLoaded);
}
void WimoAds::OnPlayableOpenedCallback(const std::string& _message) {
  ParseEvent(WimoAdsEvent::EventId::PLAYABLE_OPENED, _message, OnPlayableOpened);
}
void WimoAds::OnPlayableClosedCallback(const std::string& _message) {
  ParseEvent(WimoAdsEvent::EventId::PLAYABLE_CLOSED, _message, OnPlayableClosed);
}
void WimoAds::OnPlayableCompletedCallback(const std::string& _message) {
  ParseEvent(WimoAdsEvent::EventId::PLAYABLE_COMPLETED, _message, OnPlayableCompleted);
}
void WimoAds::OnPlayableClickedCallback(const std::string& _message) {
  ParseEvent(WimoAdsEvent::EventId::PLAYABLE_CLICKED, _message, OnPlayableClicked);
}
void WimoAds::OnPlayableNoFillCallback(const std::string& _message) {
  ParseEvent(WimoAdsEvent::EventId::PLAYABLE_NOFILL, _message, OnPlayableNoFill);
}
void WimoAds::OnPlayableErrorCallback(const std::string& _message) {
  ParseEvent(WimoAdsEvent::EventId::PLAYABLE_ERROR, _message, OnPlayableError);
}
void WimoAds::OnPlayableCachedCallback(const std::string& _message) {
  ParseEvent(WimoAdsEvent::EventId::PLAYABLE_CACHED, _message, OnPlayableCached);
}
void WimoAds::OnPanelLoadedCallback(const std::string& _message) {
  ParseEvent(WimoAdsEvent::EventId::PANEL_LOADED, _message, OnPanelLoaded);
}
void WimoAds::OnPanelShowCallback(const std::string& _message) {
  ParseEvent(WimoAdsEvent::EventId::PANEL_SHOW, _message, OnPanelShow);
}
void WimoAds::OnPanelClickCallback(const std::string& _message) {
  ParseEvent(WimoAdsEvent::EventId::PANEL_CLICK, _message, OnPanelClick);
}
void WimoAds::OnPanelNoFillCallback(const std::string& _message) {
  ParseEvent(WimoAdsEvent::EventId::PANEL_NOFILL, _message, OnPanelNoFill);
}
void WimoAds::OnPanelErrorCallback(const std::string& _message) {
  ParseEvent(WimoAdsEvent::EventId::PANEL_ERROR, _message, OnPanelError);
}
// Carries only the message text. Handlers that want the model itself have to call
// GetConversionModel.
void WimoAds::OnConversionModelUpdateCallback(const std::string& _message) {
  ParseEvent(WimoAdsEvent::EventId::CONVERSION_MODEL_UPDATE, _message, OnConversionModelUpdate);
}
// Goes only to subscribers; the text is not copied to WimoLogger, so with no handler it
// disappears.
void WimoAds::OnLoggedNativeMessageCallback(const std::string& _message) {
  ParseEvent(WimoAdsEvent::EventId::LOGGED_MESSAGE, _message, OnLoggedNativeMessage);
}
// Makes the receivers reachable by name. The strings are what a sender must use, and renaming a
// method in C++ does not change them. A new event needs an entry here as well as in Events() and
// SetEventCallbacks, or it will be missing from one of the two delivery paths or from Reset.
void RegisterWimoAdsTypes(engine::ComponentRegistry& registry) {
  // The type name is the same string that TypeName() returns; change both together.
  registry.Register<WimoAds>("WimoAds")
      .Message("OnInterstitialLoadedCallback", &WimoAds::OnInterstitialLoadedCallback)
      .Message("OnInterstitialOpenedCallback", &WimoAds::OnInterstitialOpenedCallback)
      .Message("OnInterstitialClickedCallback", &WimoAds::OnInterstitialClickedCallback)
      .Message("OnInterstitialClosedCallback", &WimoAds::OnInterstitialClosedCallback)
      .Message("OnInterstitialNoFillCallback", &WimoAds::OnInterstitialNoFillCallback)
      .Message("OnInterstitialErrorCallback", &WimoAds::OnInterstitialErrorCallback)
      .Message("OnInterstitialCachedCallback", &WimoAds::OnInterstitialCachedCallback)
      .Message("OnInterstitialVideoLoadedCallback", &WimoAds::OnInterstitialVideoLoadedCallback)
      .Message("OnInterstitialVideoOpenedCallback", &WimoAds::OnInterstitialVideoOpenedCallback)
      .Message("OnInterstitialVideoClosedCallback", &WimoAds::OnInterstitialVideoClosedCallback)
      .Message("OnInterstitialVideoCompletedCallback",
               &WimoAds::OnInterstitialVideoCompletedCallback)
      .Message("OnInterstitialVideoClickedCallback", &WimoAds::OnInterstitialVideoClickedCallback)
      .Message("OnInterstitialVideoNoFillCallback", &WimoAds::OnInterstitialVideoNoFillCallback)
      .Message("OnInterstitialVideoErrorCallback", &WimoAds::OnInterstitialVideoErrorCallback)
      .Message("OnInterstitialVideoCachedCallback", &WimoAds::OnInterstitialVideoCachedCallback)
      .Message("OnRewardedVideoLoadedCallback", &WimoAds::OnRewardedVideoLoadedCallback)
      .Message("OnRewardedVideoOpenedCallback", &WimoAds::OnRewardedVideoOpenedCallback)
      .Message("OnRewardedVideoClosedCallback", &WimoAds::OnRewardedVideoClosedCallback)
      .Message("OnRewardedVideoCompletedCallback", &WimoAds::OnRewardedVideoCompletedCallback)
      .Message("OnRewardedVideoClickedCallback", &WimoAds::OnRewardedVideoClickedCallback)
      .Message("OnRewardedVideoNoFillCallback", &WimoAds::OnRewardedVideoNoFillCallback)
      .Message("OnRewardedVideoErrorCallback", &WimoAds::OnRewardedVideoErrorCallback)
      .Message("OnRewardedVideoCachedCallback", &WimoAds::OnRewardedVideoCachedCallback)
      .Message("OnPlayableLoadedCallback", &WimoAds::OnPlayableLoadedCallback)
      .Message("OnPlayableOpenedCallback", &WimoAds::OnPlayableOpenedCallback)
      .Message("OnPlayableClosedCallback", &WimoAds::OnPlayableClosedCallback)
      .Message("OnPlayableCompletedCallback", &WimoAds::OnPlayableCompletedCallback)
      .Message("OnPlayableClickedCallback", &WimoAds::OnPlayableClickedCallback)
      .Message("OnPlayableNoFillCallback", &WimoAds::OnPlayableNoFillCallback)
      .Message("OnPlayableErrorCallback", &WimoAds::OnPlayableErrorCallback)
      .Message("OnPlayableCachedCallback", &WimoAds::OnPlayableCachedCallback)
      .Message("OnPanelLoadedCallback", &WimoAds::OnPanelLoadedCallback)
      .Message("OnPanelShowCallback", &WimoAds::OnPanelShowCallback)
      .Message("OnPanelClickCallback", &WimoAds::OnPanelClickCallback)
      .Message("OnPanelNoFillCallback", &WimoAds::OnPanelNoFillCallback)
      .Message("OnPanelErrorCallback", &WimoAds::OnPanelErrorCallback)
      .Message("OnConversionModelUpdateCallback", &WimoAds::OnConversionModelUpdateCallback)
      .Message("OnLoggedNativeMessageCallback", &WimoAds::OnLoggedNativeMessageCallback);
}

}  // namespace WimoWORKS::Ads
