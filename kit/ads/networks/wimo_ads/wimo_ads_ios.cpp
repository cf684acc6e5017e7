/*
 * Stores event delegates in the class-wide slots and answers the remaining bridge calls with no
 * effect or a fixed empty result. A delegate goes from a registration method through Replace into
 * the one slot of its event, and Slots() gives Reset() a single list by which to empty them all.
 * Settings are not remembered, so no getter reflects an earlier setter. Load and show calls touch
 * no slot, so they cause no event. No order of calls is needed: the slots are statics, and
 * registration works before Init or without it.
 */
#include "kit/ads/networks/wimo_ads/wimo_ads_ios.h"

namespace WimoWORKS::Ads {

// Builds the list once, on the first call, and the language makes that first call safe when
// threads race for it. The stored addresses stay right because the slots are references that are
// bound once and never freed. The first call must come after the slots are bound, since the
// addresses are taken only then. Unlike the slots, the vector is an ordinary static that is
// destroyed at exit, so code running late in exit should use the slots directly.
const std::vector<WimoAdsIOS::CallbackSlot*>& WimoAdsIOS::Slots() {
  // The position in this list equals the number of the matching WimoAdsEvent::EventId:
  // interstitial 0 to 6, interstitial video 7 to 14, rewarded video 15 to 22, playable 23 to 30,
  // panel 31 to 35, then 36, 37 and 38 for the last three. A new slot has to be added here too, or
  // Reset() leaves its handlers in place.
  static const std::vector<CallbackSlot*> slots = {&OnInterstitialLoadedCallback,
                                                   &OnInterstitialOpenedCallback,
                                                   &OnInterstitialClickedCallback,
                                                   &OnInterstitialClosedCallback,
                                                   &OnInterstitialNoFillCallback,
                                                   &OnInterstitialErrorCallback,
                                                   &OnInterstitialCachedCallback,
                                                   &OnInterstitialVideoLoadedCallback,
                                                   &OnInterstitialVideoOpenedCallback,
                                                   &OnInterstitialVideoClosedCallback,
                                                   &OnInterstitialVideoCompletedCallback,
                                                   &OnInterstitialVideoClickedCallback,
                                                   &OnInterstitialVideoNoFillCallback,
                                                   &OnInterstitialVideoErrorCallback,
                                                   &OnInterstitialVideoCachedCallback,
                                                   &OnRewardedVideoLoadedCallback,
                                                   &OnRewardedVideoOpenedCallback,
                                                   &OnRewardedVideoClosedCallback,
                                                   &OnRewardedVideoCompletedCallback,
                                                   &OnRewardedVideoClickedCallback,
                                                   &OnRewardedVideoNoFillCallback,
                                                   &OnRewardedVideoErrorCallback,
                                                   &OnRewardedVideoCachedCallback,
                                                   &OnPlayableLoadedCallback,
                                                   &OnPlayableOpenedCallback,
                                                   &OnPlayableClosedCallback,
                                                   &OnPlayableCompletedCallback,
                                                   &OnPlayableClickedCallback,
                                                   &OnPlayableNoFillCallback,
                                                   &OnPlayableErrorCallback,
                                                   &OnPlayableCachedCallback,
                                                   &OnPanelLoadedCallback,
                                                   &OnPanelShowCallback,
                                                   &OnPanelClickCallback,
                                                   &OnPanelNoFillCallback,
                                                   &OnPanelErrorCallback,
                                                   &OnProductionAppIdRequest,
                                                   &OnConversionModelUpdated,
                                                   &OnMessageLoggedCallback};
  // Each call returns the same vector, without a copy. Only the list is const; the pointers lead
  // to slots that can be changed, which Reset() relies on.
  return slots;
}

// Empties the slots but keeps the slot objects, so references and pointers to them stay valid and
// new handlers can be registered at once. The slots are cleared one after another, not as one
// step: a handler that another thread adds meanwhile to an already cleared slot survives the
// reset.
void WimoAdsIOS::Reset() {
  for (CallbackSlot* s : Slots()) s->Clear();
}

// The object name is dropped, and nothing is prepared that a later call would depend on.
void WimoAdsIOS::InitNativeBridge(const std::string& /*_obj_name*/) {}

// Calling this twice, or not at all, makes no difference to the slots or to the results of the
// getters.
void WimoAdsIOS::Init() {}

void WimoAdsIOS::SetDebugMode(bool /*_status*/) {}

// This and the other limit setters ignore the number altogether, so zero, negative and very large
// values need no check here.
void WimoAdsIOS::SetCacheIdleTimeout(int /*_limit*/) {}

void WimoAdsIOS::SetCacheFailedTimeout(int /*_limit*/) {}

void WimoAdsIOS::SetCacheHandleTimeout(int /*_limit*/) {}

void WimoAdsIOS::SetConnectionTimeout(int /*_limit*/) {}

void WimoAdsIOS::SetVastUrl(const std::string& /*_url*/) {}

void WimoAdsIOS::InitSharedData(const std::string& /*_suite_name*/) {}

// The filter is not kept: after AddFilter("a"), GetFilters() still returns an empty list. Adding a
// filter twice is therefore the same as adding it once.
void WimoAdsIOS::AddFilter(const std::string& /*_filter*/) {}

// Removing a filter that was never added is no error, as there is no list to search.
void WimoAdsIOS::RemoveFilter(const std::string& /*_filter*/) {}

// Returns a new empty vector on each call, so the caller owns it and may change it without
// affecting this class.
std::vector<std::string> WimoAdsIOS::GetFilters() {
  return {};
}

// The id is not kept, so GetTargetAdCampaign() cannot return it later.
void WimoAdsIOS::SetTargetAdCampaign(const std::string& /*_campaign_id*/) {}

// The braces build an empty std::string, so the result can be used as text without a null check,
// but it does not tell whether a campaign was ever set.
std::string WimoAdsIOS::GetTargetAdCampaign() {
  return {};
}

// The pointer is null on every call, also after a handler was registered for conversion model
// updates. Test it before use.
std::shared_ptr<WimoWORKS::ConversionModel> WimoAdsIOS::GetConversionModel() {
  return nullptr;
}

void WimoAdsIOS::SetCacheStaticLimit(int /*_limit*/) {}

void WimoAdsIOS::SetCacheVideoLimit(int /*_limit*/) {}

void WimoAdsIOS::SetCachePanelLimit(int /*_limit*/) {}

void WimoAdsIOS::SetCachedAdsQueueLimit(int /*_limit*/) {}

// The auto cache switches start no loading, whatever state is passed.
void WimoAdsIOS::SetAutoCacheStaticState(bool /*_state*/) {}

void WimoAdsIOS::SetAutoCacheVideoState(bool /*_state*/) {}

void WimoAdsIOS::SetAutoCachePanelState(bool /*_state*/) {}

void WimoAdsIOS::SetCachedAdsQueueState(bool /*_state*/) {}

// Finishes without touching a slot, so not even the no-fill or error handler hears of the request.
// A caller that waits for one of them after a load would wait without end; the same holds for the
// other load methods below.
void WimoAdsIOS::LoadInterstitial() {}

// Returns at once and reports neither an opened nor a closed event, so a game that pauses before
// the call must not count on the closed handler to resume it.
void WimoAdsIOS::ShowInterstitial() {}

void WimoAdsIOS::ShowCachedInterstitial() {}

void WimoAdsIOS::LoadInterstitialVideo() {}

void WimoAdsIOS::ShowInterstitialVideo() {}

void WimoAdsIOS::ShowCachedInterstitialVideo() {}

void WimoAdsIOS::InterstitialVideoDuration(int /*_duration*/) {}

void WimoAdsIOS::LoadRewardedVideo() {}

// No completed event follows, so code that grants a reward from that handler grants nothing after
// this call.
void WimoAdsIOS::ShowRewardedVideo() {}

void WimoAdsIOS::ShowCachedRewardedVideo() {}

void WimoAdsIOS::SetCloseableVideo(bool /*_state*/) {}

void WimoAdsIOS::LoadPlayable() {}

void WimoAdsIOS::ShowPlayable() {}

void WimoAdsIOS::ShowCachedPlayable() {}

void WimoAdsIOS::LoadPanel() {}

// Both the animation flag and the offset are ignored, and the panel show handler is not called.
void WimoAdsIOS::ShowPanel(bool /*_animated*/, WimoWORKS::AdOffset /*_offset*/) {}

// Needs no earlier ShowPanel, since no panel state is kept that could be out of step.
void WimoAdsIOS::HidePanel(bool /*_animated*/) {}

// The capping switches and limits from here on are independent empty calls: a limit needs no
// matching switch to be on, and the order in which they are set does not matter.
void WimoAdsIOS::SetCampaignCappingState(bool /*_state*/) {}

void WimoAdsIOS::SetCreativeCappingState(bool /*_state*/) {}

void WimoAdsIOS::SetGameCappingState(bool /*_state*/) {}

void WimoAdsIOS::SetCampaignInRowCappingState(bool /*_state*/) {}

void WimoAdsIOS::SetCreativeInRowCappingState(bool /*_state*/) {}

void WimoAdsIOS::SetGameInRowCappingState(bool /*_state*/) {}

void WimoAdsIOS::SetCampaignMaxLoadsCappingState(bool /*_state*/) {}

void WimoAdsIOS::SetCreativeMaxLoadsCappingState(bool /*_state*/) {}

void WimoAdsIOS::SetGameMaxLoadsCappingState(bool /*_state*/) {}

void WimoAdsIOS::SetCampaignsCappedByAdType(bool /*_state*/) {}

void WimoAdsIOS::SetCreativeCappedByAdType(bool /*_state*/) {}

void WimoAdsIOS::SetGamesCappedByAdType(bool /*_state*/) {}

void WimoAdsIOS::SetCampaignsInRowLimit(int /*_limit*/) {}

void WimoAdsIOS::SetCreativeInRowLimit(int /*_limit*/) {}

void WimoAdsIOS::SetGameInRowLimit(int /*_limit*/) {}

void WimoAdsIOS::SetCappingPerCampaign(int /*_limit*/) {}

void WimoAdsIOS::SetCappingPerCreative(int /*_limit*/) {}

void WimoAdsIOS::SetCappingPerGame(int /*_limit*/) {}

void WimoAdsIOS::SetInstalledAppTracking(bool /*_value*/) {}

// The message is dropped; it is not forwarded to OnMessageLoggedCallback either.
void WimoAdsIOS::Print(const std::string& /*_tag*/, const std::string& /*_message*/) {}

// Sends nothing, whether or not SetInstallTrackingUrl was called before.
void WimoAdsIOS::TrackInstall() {}

void WimoAdsIOS::SetInstallTrackingUrl(const std::string& /*_url*/) {}

void WimoAdsIOS::SetSingularEnabled(bool /*_enabled*/) {}

// This form receives an object name and method names as text. It registers nothing and leaves
// existing slot handlers as they are; use SetInterstitialEventCallbacks to have a handler stored.
void WimoAdsIOS::SetStaticEvents(const std::string& /*_object*/,
                                 const std::string& /*_staticLoadedMethodName*/,
                                 const std::string& /*_staticOpenedMethodName*/,
                                 const std::string& /*_staticClickedMethodName*/,
                                 const std::string& /*_staticClosedMethodName*/,
                                 const std::string& /*_staticNoFillMethodName*/,
                                 const std::string& /*_staticErrorMethodName*/,
                                 const std::string& /*_staticCachedMethodName*/) {}

void WimoAdsIOS::SetVideoInterstitialEvents(
    const std::string& /*_object*/, const std::string& /*_videoInterstitialLoadedMethodName*/,
    const std::string& /*_videoInterstitialOpenedMethodName*/,
    const std::string& /*_videoInterstitialClosedMethodName*/,
    const std::string& /*_videoInterstitialCompletedMethodName*/,
    const std::string& /*_videoInterstitialClickedMethodName*/,
    const std::string& /*_videoInterstitialNoFillMethodName*/,
    const std::string& /*_videoInterstitialErrorMethodName*/,
    const std::string& /*_videoInterstitialCachedMethodName*/) {}

void WimoAdsIOS::SetVideoEvents(
    const std::string& /*_object*/, const std::string& /*_videoLoadedMethodName*/,
    const std::string& /*_videoOpenedMethodName*/, const std::string& /*_videoClosedMethodName*/,
    const std::string& /*_videoCompletedMethodName*/,
    const std::string& /*_videoClickedMethodName*/, const std::string& /*_videoNoFillMethodName*/,
    const std::string& /*_videoErrorMethodName*/, const std::string& /*_videoCachedMethodName*/) {}

void WimoAdsIOS::SetPlayableEvents(const std::string& /*_object*/,
                                   const std::string& /*_playableLoadedMethodName*/,
                                   const std::string& /*_playableOpenedMethodName*/,
                                   const std::string& /*_playableClosedMethodName*/,
                                   const std::string& /*_playableCompletedMethodName*/,
                                   const std::string& /*_playableClickedMethodName*/,
                                   const std::string& /*_playableNoFillMethodName*/,
                                   const std::string& /*_playableErrorMethodName*/,
                                   const std::string& /*_playableCachedMethodName*/) {}

void WimoAdsIOS::SetPanelEvents(const std::string& /*_object*/, const std::string& /*_panelLoaded*/,
                                const std::string& /*_panelShow*/,
                                const std::string& /*_panelClick*/,
                                const std::string& /*_panelNoFill*/,
                                const std::string& /*_panelError*/) {}

// Two texts select this empty overload, while a single delegate selects the one further down that
// fills OnProductionAppIdRequest.
void WimoAdsIOS::SetProductionAppIdRequest(const std::string& /*_object*/,
                                           const std::string& /*_production_app_id_request*/) {}

// As with the app id request, only the overload that takes a delegate stores anything.
void WimoAdsIOS::SetConversionModelUpdated(const std::string& /*_object*/,
                                           const std::string& /*_conversion_model_updated*/) {}

void WimoAdsIOS::SetLoggedMessageEvent(const std::string& /*_object*/,
                                       const std::string& /*_logged_message_event_method*/) {}

// Fills slots 0 to 6. All parameters share one type, so the compiler cannot notice two swapped
// arguments. Here clicked comes before closed, whereas the video and playable groups have closed,
// completed, clicked; a call copied from one group to another needs reordering.
void WimoAdsIOS::SetInterstitialEventCallbacks(
    const EventCallbackDelegate& _onInterstitialLoadedCallback,
    const EventCallbackDelegate& _onInterstitialOpenedCallback,
    const EventCallbackDelegate& _onInterstitialClickedCallback,
    const EventCallbackDelegate& _onInterstitialClosedCallback,
    const EventCallbackDelegate& _onInterstitialNoFillCallback,
    const EventCallbackDelegate& _onInterstitialErrorCallback,
    const EventCallbackDelegate& _onInterstitialCachedCallback) {
  // Each Replace is a separate step, so another thread may for a moment find new handlers in the
  // first slots and old ones in the rest.
  OnInterstitialLoadedCallback.Replace(_onInterstitialLoadedCallback);
  OnInterstitialOpenedCallback.Replace(_onInterstitialOpenedCallback);
  OnInterstitialClickedCallback.Replace(_onInterstitialClickedCallback);
  OnInterstitialClosedCallback.Replace(_onInterstitialClosedCallback);
  OnInterstitialNoFillCallback.Replace(_onInterstitialNoFillCallback);
  OnInterstitialErrorCallback.Replace(_onInterstitialErrorCallback);
  OnInterstitialCachedCallback.Replace(_onInterstitialCachedCallback);
}

// Fills slots 7 to 14 and leaves the plain interstitial slots alone, so both groups have to be
// registered to follow both kinds of ad.
void WimoAdsIOS::SetInterstitialVideoEventCallbacks(
    const EventCallbackDelegate& _onInterstitialVideoLoadedCallback,
    const EventCallbackDelegate& _onInterstitialVideoOpenedCallback,
    const EventCallbackDelegate& _onInterstitialVideoClosedCallback,
    const EventCallbackDelegate& _onInterstitialVideoCompletedCallback,
    const EventCallbackDelegate& _onInterstitialVideoClickedCallback,
    const EventCallbackDelegate& _onInterstitialVideoNoFillCallback,
    const EventCallbackDelegate& _onInterstitialVideoErrorCallback,
    const EventCallbackDelegate& _onInterstitialVideoCachedCallback) {
  OnInterstitialVideoLoadedCallback.Replace(_onInterstitialVideoLoadedCallback);
  OnInterstitialVideoOpenedCallback.Replace(_onInterstitialVideoOpenedCallback);
  OnInterstitialVideoClosedCallback.Replace(_onInterstitialVideoClosedCallback);
  OnInterstitialVideoCompletedCallback.Replace(_onInterstitialVideoCompletedCallback);
  OnInterstitialVideoClickedCallback.Replace(_onInterstitialVideoClickedCallback);
  OnInterstitialVideoNoFillCallback.Replace(_onInterstitialVideoNoFillCallback);
  OnInterstitialVideoErrorCallback.Replace(_onInterstitialVideoErrorCallback);
  OnInterstitialVideoCachedCallback.Replace(_onInterstitialVideoCachedCallback);
}

// Fills slots 15 to 22. Closed stands before completed in the parameter list; that is an order of
// arguments, not a promise about which event comes first.
void WimoAdsIOS::SetRewardedVideoEventCallbacks(
    const EventCallbackDelegate& _onRewardedVideoLoadedCallback,
    const EventCallbackDelegate& _onRewardedVideoOpenedCallback,
    const EventCallbackDelegate& _onRewardedVideoClosedCallback,
    const EventCallbackDelegate& _onRewardedVideoCompletedCallback,
    const EventCallbackDelegate& _onRewardedVideoClickedCallback,
    const EventCallbackDelegate& _onRewardedVideoNoFillCallback,
    const EventCallbackDelegate& _onRewardedVideoErrorCallback,
    const EventCallbackDelegate& _onRewardedVideoCachedCallback) {
  OnRewardedVideoLoadedCallback.Replace(_onRewardedVideoLoadedCallback);
  OnRewardedVideoOpenedCallback.Replace(_onRewardedVideoOpenedCallback);
  OnRewardedVideoClosedCallback.Replace(_onRewardedVideoClosedCallback);
  OnRewardedVideoCompletedCallback.Replace(_onRewardedVideoCompletedCallback);
  OnRewardedVideoClickedCallback.Replace(_onRewardedVideoClickedCallback);
  OnRewardedVideoNoFillCallback.Replace(_onRewardedVideoNoFillCallback);
  OnRewardedVideoErrorCallback.Replace(_onRewardedVideoErrorCallback);
  OnRewardedVideoCachedCallback.Replace(_onRewardedVideoCachedCallback);
}

// Fills slots 23 to 30, with the same argument order as the two video groups.
void WimoAdsIOS::SetPlayableEventCallbacks(
    const EventCallbackDelegate& _onPlayableLoadedCallback,
    const EventCallbackDelegate& _onPlayableOpenedCallback,
    const EventCallbackDelegate& _onPlayableClosedCallback,
    const EventCallbackDelegate& _onPlayableCompletedCallback,
    const EventCallbackDelegate& _onPlayableClickedCallback,
    const EventCallbackDelegate& _onPlayableNoFillCallback,
    const EventCallbackDelegate& _onPlayableErrorCallback,
    const EventCallbackDelegate& _onPlayableCachedCallback) {
  OnPlayableLoadedCallback.Replace(_onPlayableLoadedCallback);
  OnPlayableOpenedCallback.Replace(_onPlayableOpenedCallback);
  OnPlayableClosedCallback.Replace(_onPlayableClosedCallback);
  OnPlayableCompletedCallback.Replace(_onPlayableCompletedCallback);
  OnPlayableClickedCallback.Replace(_onPlayableClickedCallback);
  OnPlayableNoFillCallback.Replace(_onPlayableNoFillCallback);
  OnPlayableErrorCallback.Replace(_onPlayableErrorCallback);
  OnPlayableCachedCallback.Replace(_onPlayableCachedCallback);
}

// Fills slots 31 to 35. This group is shorter than the others: it has no opened, closed, completed
// or cached handler.
void WimoAdsIOS::SetPanelEventCallbacks(const EventCallbackDelegate& _onPanelLoadedCallback,
                                        const EventCallbackDelegate& _onPanelShowCallback,
                                        const EventCallbackDelegate& _onPanelClickCallback,
                                        const EventCallbackDelegate& _onPanelNoFillCallback,
                                        const EventCallbackDelegate& _onPanelErrorCallback) {
  OnPanelLoadedCallback.Replace(_onPanelLoadedCallback);
  OnPanelShowCallback.Replace(_onPanelShowCallback);
  OnPanelClickCallback.Replace(_onPanelClickCallback);
  OnPanelNoFillCallback.Replace(_onPanelNoFillCallback);
  OnPanelErrorCallback.Replace(_onPanelErrorCallback);
}

// Fills slot 36. It only stores the handler; the handler is not called from here to fetch an id.
void WimoAdsIOS::SetProductionAppIdRequest(
    const EventCallbackDelegate& _production_app_id_request) {
  OnProductionAppIdRequest.Replace(_production_app_id_request);
}

// Fills slot 37. The handler is not called with a current model on registration, and
// GetConversionModel() stays null afterwards.
void WimoAdsIOS::SetConversionModelUpdated(const EventCallbackDelegate& _conversion_model_updated) {
  OnConversionModelUpdated.Replace(_conversion_model_updated);
}

// Fills slot 38, replacing the handlers an earlier caller stored there, even if that caller used
// another WimoAdsIOS object.
void WimoAdsIOS::SetMessageLoggedEventCallback(
    const EventCallbackDelegate& _onMessageLoggedCallback) {
  OnMessageLoggedCallback.Replace(_onMessageLoggedCallback);
}
}  // namespace WimoWORKS::Ads
