/*
 * Accepts the ad-network calls without doing anything, so code can run where no ads are wanted or
 * possible. Setters, load and show calls and event registrations have empty bodies, and the
 * getters return empty or null values. No call here changes what another returns, so no order of
 * calls is needed, not even initialization first. Callers must not wait for an ad event, because
 * no callback is stored or invoked.
 */
#include "kit/ads/networks/wimo_ads/wimo_ads_dummy.h"

namespace WimoWORKS::Ads {

// Nothing is looked up or registered, so the object name is not kept and no platform check is
// needed, unlike the Android counterpart.
void WimoAdsDummy::InitNativeBridge(const std::string& /*_obj_name*/) {}

// Completes at once and reports neither success nor failure, so a caller gets no sign that ads are
// inactive.
void WimoAdsDummy::Init() {}

void WimoAdsDummy::SetDebugMode(bool /*_status*/) {}

// The timeouts are discarded along with the other settings. As no request is ever started here,
// there is nothing they could limit.
void WimoAdsDummy::SetCacheIdleTimeout(int /*_limit*/) {}

void WimoAdsDummy::SetCacheFailedTimeout(int /*_limit*/) {}

void WimoAdsDummy::SetCacheHandleTimeout(int /*_limit*/) {}

void WimoAdsDummy::SetConnectionTimeout(int /*_limit*/) {}

void WimoAdsDummy::SetVastUrl(const std::string& /*_url*/) {}

void WimoAdsDummy::InitSharedData(const std::string& /*_suite_name*/) {}

// The filter is not remembered: after AddFilter("a"), GetFilters still returns an empty list.
// RemoveFilter therefore has nothing to remove, and calling it with an unknown filter is harmless.
void WimoAdsDummy::AddFilter(const std::string& /*_filter*/) {}

void WimoAdsDummy::RemoveFilter(const std::string& /*_filter*/) {}

// Builds a new empty vector for each call, so a caller may loop over or modify the result freely.
// The Android version gives the same answer when its bridge is not set.
std::vector<std::string> WimoAdsDummy::GetFilters() {
  return {};
}

// The campaign id is dropped, so a value set here cannot be read back through GetTargetAdCampaign.
void WimoAdsDummy::SetTargetAdCampaign(const std::string& /*_campaign_id*/) {}

// The result is always the empty string, which callers should treat as having no target campaign.
std::string WimoAdsDummy::GetTargetAdCampaign() {
  return {};
}

// Callers must test for null before using the model. The Android version can also return nullptr,
// so the same check serves both.
std::shared_ptr<WimoWORKS::ConversionModel> WimoAdsDummy::GetConversionModel() {
  return nullptr;
}

// Cache limits and switches have no effect because nothing is ever loaded. Any number is accepted,
// including zero and negative values, and none is reported back.
void WimoAdsDummy::SetCacheStaticLimit(int /*_limit*/) {}

void WimoAdsDummy::SetCacheVideoLimit(int /*_limit*/) {}

void WimoAdsDummy::SetCachePanelLimit(int /*_limit*/) {}

void WimoAdsDummy::SetCachedAdsQueueLimit(int /*_limit*/) {}

void WimoAdsDummy::SetAutoCacheStaticState(bool /*_state*/) {}

void WimoAdsDummy::SetAutoCacheVideoState(bool /*_state*/) {}

void WimoAdsDummy::SetAutoCachePanelState(bool /*_state*/) {}

void WimoAdsDummy::SetCachedAdsQueueState(bool /*_state*/) {}

// No load takes place and no loaded, no-fill or error event follows. Code that waits for one of
// these before continuing would wait forever with this class.
void WimoAdsDummy::LoadInterstitial() {}

// Returns immediately without showing anything. Game flow that resumes on a closed event needs
// another way to continue, since that event does not come from here.
void WimoAdsDummy::ShowInterstitial() {}

void WimoAdsDummy::ShowCachedInterstitial() {}

void WimoAdsDummy::LoadInterstitialVideo() {}

void WimoAdsDummy::ShowInterstitialVideo() {}

void WimoAdsDummy::ShowCachedInterstitialVideo() {}

void WimoAdsDummy::InterstitialVideoDuration(int /*_duration*/) {}

// No completed event follows either, so a reward tied to that event is never granted through this
// class.
void WimoAdsDummy::LoadRewardedVideo() {}

void WimoAdsDummy::ShowRewardedVideo() {}

void WimoAdsDummy::ShowCachedRewardedVideo() {}

void WimoAdsDummy::SetCloseableVideo(bool /*_state*/) {}

void WimoAdsDummy::LoadPlayable() {}

void WimoAdsDummy::ShowPlayable() {}

void WimoAdsDummy::ShowCachedPlayable() {}

void WimoAdsDummy::LoadPanel() {}

// The offset is taken by value and ignored; no conversion to a Java object happens, so this does
// not depend on Java at all.
void WimoAdsDummy::ShowPanel(bool /*_animated*/, WimoWORKS::AdOffset /*_offset*/) {}

// Can be called without an earlier ShowPanel, and any number of times, because there is no panel
// state to keep in step.
void WimoAdsDummy::HidePanel(bool /*_animated*/) {}

// The capping switches and the limits further down are ignored. No ads are counted here, so no cap
// can be reached.
void WimoAdsDummy::SetCampaignCappingState(bool /*_state*/) {}

void WimoAdsDummy::SetCreativeCappingState(bool /*_state*/) {}

void WimoAdsDummy::SetGameCappingState(bool /*_state*/) {}

void WimoAdsDummy::SetCampaignInRowCappingState(bool /*_state*/) {}

void WimoAdsDummy::SetCreativeInRowCappingState(bool /*_state*/) {}

void WimoAdsDummy::SetGameInRowCappingState(bool /*_state*/) {}

void WimoAdsDummy::SetCampaignMaxLoadsCappingState(bool /*_state*/) {}

void WimoAdsDummy::SetCreativeMaxLoadsCappingState(bool /*_state*/) {}

void WimoAdsDummy::SetGameMaxLoadsCappingState(bool /*_state*/) {}

void WimoAdsDummy::SetCampaignsCappedByAdType(bool /*_state*/) {}

void WimoAdsDummy::SetCreativeCappedByAdType(bool /*_state*/) {}

void WimoAdsDummy::SetGamesCappedByAdType(bool /*_state*/) {}

void WimoAdsDummy::SetCampaignsInRowLimit(int /*_limit*/) {}

void WimoAdsDummy::SetCreativeInRowLimit(int /*_limit*/) {}

void WimoAdsDummy::SetGameInRowLimit(int /*_limit*/) {}

void WimoAdsDummy::SetCappingPerCampaign(int /*_limit*/) {}

void WimoAdsDummy::SetCappingPerCreative(int /*_limit*/) {}

void WimoAdsDummy::SetCappingPerGame(int /*_limit*/) {}

void WimoAdsDummy::SetInstalledAppTracking(bool /*_value*/) {}

// The message is swallowed: it is not written to any log, so this cannot be used for diagnostics
// when the dummy is active.
void WimoAdsDummy::Print(const std::string& /*_tag*/, const std::string& /*_message*/) {}

// Sends nothing, and the URL given to SetInstallTrackingUrl is not kept for it.
void WimoAdsDummy::TrackInstall() {}

void WimoAdsDummy::SetInstallTrackingUrl(const std::string& /*_url*/) {}

void WimoAdsDummy::SetSingularEnabled(bool /*_enabled*/) {}

// The object and method names are discarded without being checked, so a wrong name goes unnoticed
// here and shows up only with an implementation that uses it.
void WimoAdsDummy::SetStaticEvents(const std::string& /*_object*/,
                                   const std::string& /*_staticLoadedMethodName*/,
                                   const std::string& /*_staticOpenedMethodName*/,
                                   const std::string& /*_staticClickedMethodName*/,
                                   const std::string& /*_staticClosedMethodName*/,
                                   const std::string& /*_staticNoFillMethodName*/,
                                   const std::string& /*_staticErrorMethodName*/,
                                   const std::string& /*_staticCachedMethodName*/) {}

void WimoAdsDummy::SetVideoInterstitialEvents(
    const std::string& /*_object*/, const std::string& /*_videoInterstitialLoadedMethodName*/,
    const std::string& /*_videoInterstitialOpenedMethodName*/,
    const std::string& /*_videoInterstitialClosedMethodName*/,
    const std::string& /*_videoInterstitialCompletedMethodName*/,
    const std::string& /*_videoInterstitialClickedMethodName*/,
    const std::string& /*_videoInterstitialNoFillMethodName*/,
    const std::string& /*_videoInterstitialErrorMethodName*/,
    const std::string& /*_videoInterstitialCachedMethodName*/) {}

void WimoAdsDummy::SetVideoEvents(
    const std::string& /*_object*/, const std::string& /*_videoLoadedMethodName*/,
    const std::string& /*_videoOpenedMethodName*/, const std::string& /*_videoClosedMethodName*/,
    const std::string& /*_videoCompletedMethodName*/,
    const std::string& /*_videoClickedMethodName*/, const std::string& /*_videoNoFillMethodName*/,
    const std::string& /*_videoErrorMethodName*/, const std::string& /*_videoCachedMethodName*/) {}

void WimoAdsDummy::SetPlayableEvents(const std::string& /*_object*/,
                                     const std::string& /*_playableLoadedMethodName*/,
                                     const std::string& /*_playableOpenedMethodName*/,
                                     const std::string& /*_playableClosedMethodName*/,
                                     const std::string& /*_playableCompletedMethodName*/,
                                     const std::string& /*_playableClickedMethodName*/,
                                     const std::string& /*_playableNoFillMethodName*/,
                                     const std::string& /*_playableErrorMethodName*/,
                                     const std::string& /*_playableCachedMethodName*/) {}

void WimoAdsDummy::SetPanelEvents(const std::string& /*_object*/,
                                  const std::string& /*_panelLoaded*/,
                                  const std::string& /*_panelShow*/,
                                  const std::string& /*_panelClick*/,
                                  const std::string& /*_panelNoFill*/,
                                  const std::string& /*_panelError*/) {}

// Takes names, while the overload further down takes a delegate. Both are empty, so which one a
// call selects makes no difference here, whereas on Android only this form reaches Java.
void WimoAdsDummy::SetProductionAppIdRequest(const std::string& /*_object*/,
                                             const std::string& /*_production_app_id_request*/) {}

void WimoAdsDummy::SetConversionModelUpdated(const std::string& /*_object*/,
                                             const std::string& /*_conversion_model_updated*/) {}

void WimoAdsDummy::SetLoggedMessageEvent(const std::string& /*_object*/,
                                         const std::string& /*_logged_message_event_method*/) {}

// The delegates are received by reference and not copied or stored, so this class does not prolong
// the life of anything they capture.
void WimoAdsDummy::SetInterstitialEventCallbacks(
    const EventCallbackDelegate& /*_onInterstitialLoadedCallback*/,
    const EventCallbackDelegate& /*_onInterstitialOpenedCallback*/,
    const EventCallbackDelegate& /*_onInterstitialClickedCallback*/,
    const EventCallbackDelegate& /*_onInterstitialClosedCallback*/,
    const EventCallbackDelegate& /*_onInterstitialNoFillCallback*/,
    const EventCallbackDelegate& /*_onInterstitialErrorCallback*/,
    const EventCallbackDelegate& /*_onInterstitialCachedCallback*/) {}

void WimoAdsDummy::SetInterstitialVideoEventCallbacks(
    const EventCallbackDelegate& /*_onInterstitialVideoLoadedCallback*/,
    const EventCallbackDelegate& /*_onInterstitialVideoOpenedCallback*/,
    const EventCallbackDelegate& /*_onInterstitialVideoClosedCallback*/,
    const EventCallbackDelegate& /*_onInterstitialVideoCompletedCallback*/,
    const EventCallbackDelegate& /*_onInterstitialVideoClickedCallback*/,
    const EventCallbackDelegate& /*_onInterstitialVideoNoFillCallback*/,
    const EventCallbackDelegate& /*_onInterstitialVideoErrorCallback*/,
    const EventCallbackDelegate& /*_onInterstitialVideoCachedCallback*/) {}

// Registering the same callbacks twice, or replacing them, has no effect, since there is no
// earlier registration to overwrite.
void WimoAdsDummy::SetRewardedVideoEventCallbacks(
    const EventCallbackDelegate& /*_onRewardedVideoLoadedCallback*/,
    const EventCallbackDelegate& /*_onRewardedVideoOpenedCallback*/,
    const EventCallbackDelegate& /*_onRewardedVideoClosedCallback*/,
    const EventCallbackDelegate& /*_onRewardedVideoCompletedCallback*/,
    const EventCallbackDelegate& /*_onRewardedVideoClickedCallback*/,
    const EventCallbackDelegate& /*_onRewardedVideoNoFillCallback*/,
    const EventCallbackDelegate& /*_onRewardedVideoErrorCallback*/,
    const EventCallbackDelegate& /*_onRewardedVideoCachedCallback*/) {}

void WimoAdsDummy::SetPlayableEventCallbacks(
    const EventCallbackDelegate& /*_onPlayableLoadedCallback*/,
    const EventCallbackDelegate& /*_onPlayableOpenedCallback*/,
    const EventCallbackDelegate& /*_onPlayableClosedCallback*/,
    const EventCallbackDelegate& /*_onPlayableCompletedCallback*/,
    const EventCallbackDelegate& /*_onPlayableClickedCallback*/,
    const EventCallbackDelegate& /*_onPlayableNoFillCallback*/,
    const EventCallbackDelegate& /*_onPlayableErrorCallback*/,
    const EventCallbackDelegate& /*_onPlayableCachedCallback*/) {}

void WimoAdsDummy::SetPanelEventCallbacks(const EventCallbackDelegate& /*_onPanelLoadedCallback*/,
                                          const EventCallbackDelegate& /*_onPanelShowCallback*/,
                                          const EventCallbackDelegate& /*_onPanelClickCallback*/,
                                          const EventCallbackDelegate& /*_onPanelNoFillCallback*/,
                                          const EventCallbackDelegate& /*_onPanelErrorCallback*/) {}

void WimoAdsDummy::SetProductionAppIdRequest(
    const EventCallbackDelegate& /*_production_app_id_request*/) {}

void WimoAdsDummy::SetConversionModelUpdated(
    const EventCallbackDelegate& /*_conversion_model_updated*/) {}

// Logged messages are not delivered to the delegate, which fits with Print discarding its text.
void WimoAdsDummy::SetMessageLoggedEventCallback(
    const EventCallbackDelegate& /*_onMessageLoggedCallback*/) {}
// The speed test settings are ignored too: no packet is requested from the URL, and neither the
// size nor the limit is checked.
void WimoAdsDummy::SetConnectionSpeedLimit(int /*_limit*/) {}
void WimoAdsDummy::SetSpeedTestPacketUrl(const std::string& /*_url*/) {}
void WimoAdsDummy::SetSpeedTestPacketSize(int /*_size*/) {}
// The id is not stored, and no production app id request is raised in return.
void WimoAdsDummy::SetProductionAppId(const std::string& /*_production_app_id*/) {}
void WimoAdsDummy::SetPlatformName(const std::string& /*_platform_name*/) {}

}  // namespace WimoWORKS::Ads
