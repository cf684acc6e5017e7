/*
 * Forwards ad calls from C++ to static methods of a Java bridge class on Android. InitNativeBridge
 * has to run first: it fills the shared activity, context and nativeBridge handles, then tells the
 * bridge which object and method names belong to its events. A forwarding method then asks Has
 * whether its handles are set, and CallNative makes the Java call and passes the result through
 * Checked. A missing handle makes the method return quietly, with a fixed default if it is a
 * getter, while a Java exception surfaces as NativeBridgeError. Delegate-based callback setters do
 * nothing here, because events are registered by name.
 */
#include "kit/ads/networks/wimo_ads/wimo_ads_android.h"

#include <utility>

#include "engine/core/application.h"
#include "engine/java/java_bridge.h"
#include "kit/ads/networks/wimo_ads/ad_offset_extensions.h"
#include "kit/ads/networks/wimo_ads/native_bridge_error.h"
#include "kit/ads/networks/wimo_ads/utils.h"

namespace WimoWORKS::Ads {

namespace {

// Turns a Java exception into a C++ one, so code after a call can use the value without testing
// for failure. The threw() test has to come before value() is read. The label ends up in the
// error: a failing panel display is reported under "showPanel".
engine::JavaValue Checked(const char* what, engine::JavaResult r) {
  if (r.threw()) throw NativeBridgeError(what, r.exception());
  return r.value();
}

}  // namespace

// Tests only the handles whose bits are in the mask. With kBridge | kContext, a null activity is
// ignored but a null context gives false; a mask of 0 gives true. A method has to list every
// handle it passes to Java, or a null one could reach the call.
bool WimoAdsAndroid::Has(int needs) const {
  if ((needs & kBridge) && nativeBridge.IsNull()) return false;
  if ((needs & kActivity) && activity.IsNull()) return false;
  if ((needs & kContext) && context.IsNull()) return false;
  return true;
}

// The Java methods are static, so the nativeBridge instance serves only to reach its class. There
// is no null test here: callers must have passed Has(kBridge) first. The method name is looked up
// at run time and doubles as the error label, so a misspelt name still compiles. Arguments are
// positional and must match the Java signature in order.
engine::JavaValue WimoAdsAndroid::CallNative(const char* method,
                                             std::vector<engine::JavaValue> args) {
  return Checked(method, nativeBridge.GetClass().CallStaticWithArgs(method, std::move(args)));
}

// Each step feeds the next: the activity gives the context, and the activity is also needed to get
// the bridge. An exception stops the sequence and leaves earlier handles assigned. If getInstance
// throws on a first run, activity and context are set but nativeBridge stays null, so the guarded
// methods remain inactive.
void WimoAdsAndroid::InitNativeBridge(const std::string& _obj_name) {
  // Leaving here keeps the handles untouched, which is what turns later calls into quiet no-ops on
  // other platforms and in the editor, where there is no Android activity to fetch.
  if (engine::Application::platform() != "Android" || engine::Application::isEditor()) return;
  {
    // The inner block ends the lifetime of the host class wrapper before the bridge class is
    // looked up; activity and context are members and outlive it.
    engine::JavaClass host(Utils::VEXA_ACTIVITY_CLASS);
    activity = Checked("currentActivity", host.GetStatic("currentActivity")).AsObject();
    // This is the application context, which Android ties to the process and not to one screen.
    // The load and show methods for full-screen ads pass it instead of the activity.
    context = Checked("getApplicationContext", activity.Call("getApplicationContext")).AsObject();
  }
  engine::JavaClass bridge_class(Utils::ANDROID_NATIVE_BRIDGE_CLASS);
  // Has to be assigned before the registrations below. They check kBridge | kActivity and would be
  // skipped without any error if they ran earlier.
  nativeBridge =
      Checked("getInstance", bridge_class.CallStatic("getInstance", activity)).AsObject();
  // All registrations share _obj_name as the receiving object and differ only in the method names.
  // For static interstitials "clicked" comes before "closed", unlike in the video and playable
  // groups, so the lists cannot be copied from one to another.
  SetStaticEvents(
      _obj_name, Utils::METHOD_NAME_EVENT_INTERSTITIAL_LOADED,
      Utils::METHOD_NAME_EVENT_INTERSTITIAL_OPENED, Utils::METHOD_NAME_EVENT_INTERSTITIAL_CLICKED,
      Utils::METHOD_NAME_EVENT_INTERSTITIAL_CLOSED, Utils::METHOD_NAME_EVENT_INTERSTITIAL_NO_FILL,
      Utils::METHOD_NAME_EVENT_INTERSTITIAL_ERROR, Utils::METHOD_NAME_EVENT_INTERSTITIAL_CACHED);
  // The order here is loaded, opened, closed, completed, clicked, no fill, error, cached. Every
  // argument is a string, so two swapped names would compile and connect events to the wrong
  // methods.
  SetVideoInterstitialEvents(_obj_name, Utils::METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_LOADED,
                             Utils::METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_OPENED,
                             Utils::METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_CLOSED,
                             Utils::METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_COMPLETED,
                             Utils::METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_CLICKED,
                             Utils::METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_NO_FILL,
                             Utils::METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_ERROR,
                             Utils::METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_CACHED);
  // SetVideoEvents carries the rewarded video names, despite its general name; interstitial video
  // has its own call above.
  SetVideoEvents(_obj_name, Utils::METHOD_NAME_EVENT_REWARDED_VIDEO_LOADED,
                 Utils::METHOD_NAME_EVENT_REWARDED_VIDEO_OPENED,
                 Utils::METHOD_NAME_EVENT_REWARDED_VIDEO_CLOSED,
                 Utils::METHOD_NAME_EVENT_REWARDED_VIDEO_COMPLETED,
                 Utils::METHOD_NAME_EVENT_REWARDED_VIDEO_CLICKED,
                 Utils::METHOD_NAME_EVENT_REWARDED_VIDEO_NO_FILL,
                 Utils::METHOD_NAME_EVENT_REWARDED_VIDEO_ERROR,
                 Utils::METHOD_NAME_EVENT_REWARDED_VIDEO_CACHED);
  SetPlayableEvents(
      _obj_name, Utils::METHOD_NAME_EVENT_PLAYABLE_LOADED, Utils::METHOD_NAME_EVENT_PLAYABLE_OPENED,
      Utils::METHOD_NAME_EVENT_PLAYABLE_CLOSED, Utils::METHOD_NAME_EVENT_PLAYABLE_COMPLETED,
      Utils::METHOD_NAME_EVENT_PLAYABLE_CLICKED, Utils::METHOD_NAME_EVENT_PLAYABLE_NO_FILL,
      Utils::METHOD_NAME_EVENT_PLAYABLE_ERROR, Utils::METHOD_NAME_EVENT_PLAYABLE_CACHED);
  // Panels register five names only: there is no closed, completed or cached event in this group.
  SetPanelEvents(_obj_name, Utils::METHOD_NAME_EVENT_PANEL_LOADED,
                 Utils::METHOD_NAME_EVENT_PANEL_SHOW, Utils::METHOD_NAME_EVENT_PANEL_CLICK,
                 Utils::METHOD_NAME_EVENT_PANEL_NO_FILL, Utils::METHOD_NAME_EVENT_PANEL_ERROR);
  // Two arguments select the overload taking names, which reaches Java. The one-argument overload
  // with the same name takes a delegate and has an empty body on this platform.
  SetProductionAppIdRequest(_obj_name, Utils::METHOD_NAME_PRODUCTION_APP_ID_REQUEST);
  SetConversionModelUpdated(_obj_name, Utils::METHOD_NAME_CONVERSION_MODEL_UPDATE);
  SetLoggedMessageEvent(_obj_name, Utils::METHOD_NAME_LOGGED_MESSAGE_EVENT);
}

// An empty list is also the answer when the bridge is not set, so a caller cannot tell that case
// from a bridge without filters.
std::vector<std::string> WimoAdsAndroid::GetFilters() {
  if (!Has(kBridge)) return {};
  return CallNative("getFilters", {}).AsStringArray();
}

// Gives an empty string without a bridge, so emptiness alone does not prove that the Java side has
// no target campaign.
std::string WimoAdsAndroid::GetTargetAdCampaign() {
  if (!Has(kBridge)) return {};
  return CallNative("getTargetAdCampaign", {}).AsString();
}

// The model crosses the bridge as JSON text and is rebuilt in C++ by ConversionModel::FromJson.
// Callers must handle nullptr, which is returned when the bridge is not set.
std::shared_ptr<ConversionModel> WimoAdsAndroid::GetConversionModel() {
  if (!Has(kBridge)) return nullptr;
  engine::JavaValue json = CallNative("getConversionModelJson", {});
  // The kind is tested before AsString, so a result that is not a string ends as nullptr and never
  // reaches the JSON parser.
  if (json.kind() != engine::JavaKind::String) return nullptr;
  return ConversionModel::FromJson(json.AsString());
}

// Needs all three handles, since both the activity and the context are passed on. If one of them
// is null, the panel is not shown and no error is raised.
void WimoAdsAndroid::ShowPanel(bool _animated, AdOffset _offset) {
  if (!Has(kBridge | kActivity | kContext)) return;
  // The offset has to become a Java object before it can be an argument. This is done after the
  // guard, so no Java object is built for a call that will not happen.
  engine::JavaObject offset = Extensions::AdOffsetExtensions::ToJavaObject(_offset);
  CallNative("showPanel", {activity, context, _animated, offset});
}

// A value set before the bridge exists is dropped, not stored for later. Calling this with false
// and then GetIsCappingEnabled without a bridge still gives true.
void WimoAdsAndroid::SetIsCappingEnabled(bool _state) {
  if (Has(kBridge)) CallNative("setIsCappingEnabled", {_state});
}

// Capping is reported as enabled when there is no bridge to ask, unlike the other getters, which
// return empty or null values.
bool WimoAdsAndroid::GetIsCappingEnabled() {
  if (!Has(kBridge)) return true;
  return CallNative("getIsCappingEnabled", {}).AsBool();
}

void WimoAdsAndroid::SetProductionAppId(const std::string& _production_app_id) {
  if (Has(kBridge)) CallNative("setProductionAppId", {_production_app_id});
}

void WimoAdsAndroid::SetPlatformName(const std::string& _platform_name) {
  if (Has(kBridge)) CallNative("setPlatformName", {_platform_name});
}

// Separate from InitNativeBridge and dependent on it for both handles. If called too early it
// returns silently and is not repeated, so the Java init would have to be requested again.
void WimoAdsAndroid::Init() {
  if (Has(kBridge | kContext)) CallNative("init", {context});
}

void WimoAdsAndroid::SetDebugMode(bool _status) {
  if (Has(kBridge)) CallNative("setDebugMode", {_status});
}

// The timeout setters pass the number on unchanged: no unit conversion and no range check happens
// here, so zero and negative values reach Java as given.
void WimoAdsAndroid::SetCacheIdleTimeout(int _limit) {
  if (Has(kBridge)) CallNative("setCacheIdleTimeout", {_limit});
}

void WimoAdsAndroid::SetCacheFailedTimeout(int _limit) {
  if (Has(kBridge)) CallNative("setCacheFailedTimeout", {_limit});
}

void WimoAdsAndroid::SetCacheHandleTimeout(int _limit) {
  if (Has(kBridge)) CallNative("setCacheHandleTimeout", {_limit});
}

void WimoAdsAndroid::SetConnectionTimeout(int _limit) {
  if (Has(kBridge)) CallNative("setConnectionTimeout", {_limit});
}

void WimoAdsAndroid::SetVastUrl(const std::string& _url) {
  if (Has(kBridge)) CallNative("setVastUrl", {_url});
}

// Does nothing on Android; the suite name is ignored and no Java call is made.
void WimoAdsAndroid::InitSharedData(const std::string& /*_suite_name*/) {}

void WimoAdsAndroid::AddFilter(const std::string& _filter) {
  if (Has(kBridge)) CallNative("addFilter", {_filter});
}

void WimoAdsAndroid::RemoveFilter(const std::string& _filter) {
  if (Has(kBridge)) CallNative("removeFilter", {_filter});
}

void WimoAdsAndroid::SetTargetAdCampaign(const std::string& _campaign_id) {
  if (Has(kBridge)) CallNative("setTargetAdCampaign", {_campaign_id});
}

// The cache limits go to Java one by one, and no value is kept in C++. There is no getter here to
// read them back.
void WimoAdsAndroid::SetCacheStaticLimit(int _limit) {
  if (Has(kBridge)) CallNative("setCacheStaticLimit", {_limit});
}

void WimoAdsAndroid::SetCacheVideoLimit(int _limit) {
  if (Has(kBridge)) CallNative("setCacheVideoLimit", {_limit});
}

void WimoAdsAndroid::SetCachePanelLimit(int _limit) {
  if (Has(kBridge)) CallNative("setCachePanelLimit", {_limit});
}

void WimoAdsAndroid::SetCachedAdsQueueLimit(int _limit) {
  if (Has(kBridge)) CallNative("setCachedAdsQueueLimit", {_limit});
}

// The automatic caching switches are independent calls per ad type; changing one does not touch
// the others or the matching cache limit from this side.
void WimoAdsAndroid::SetAutoCacheStaticState(bool _state) {
  if (Has(kBridge)) CallNative("setAutoCacheStaticState", {_state});
}

void WimoAdsAndroid::SetAutoCacheVideoState(bool _state) {
  if (Has(kBridge)) CallNative("setAutoCacheVideoState", {_state});
}

void WimoAdsAndroid::SetAutoCachePanelState(bool _state) {
  if (Has(kBridge)) CallNative("setAutoCachePanelState", {_state});
}

void WimoAdsAndroid::SetCachedAdsQueueState(bool _state) {
  if (Has(kBridge)) CallNative("setCachedAdsQueueState", {_state});
}

// Loading returns no ad and no status. The outcome has to come through the event names registered
// in InitNativeBridge, while a Java exception during the call itself is thrown at once.
void WimoAdsAndroid::LoadInterstitial() {
  if (Has(kBridge | kContext)) CallNative("loadInterstitial", {context});
}

void WimoAdsAndroid::ShowInterstitial() {
  if (Has(kBridge | kContext)) CallNative("showInterstitial", {context});
}

// Showing a cached ad is a separate Java entry point from ShowInterstitial; this layer does not
// check whether anything is cached, nor does it fall back to the other call.
void WimoAdsAndroid::ShowCachedInterstitial() {
  if (Has(kBridge | kContext)) CallNative("showCachedInterstitial", {context});
}

void WimoAdsAndroid::LoadInterstitialVideo() {
  if (Has(kBridge | kContext)) CallNative("loadInterstitialVideo", {context});
}

void WimoAdsAndroid::ShowInterstitialVideo() {
  if (Has(kBridge | kContext)) CallNative("showInterstitialVideo", {context});
}

void WimoAdsAndroid::ShowCachedInterstitialVideo() {
  if (Has(kBridge | kContext)) CallNative("showCachedInterstitialVideo", {context});
}

// Needs only the bridge, because no context is passed, so it can work even when the context handle
// is null.
void WimoAdsAndroid::InterstitialVideoDuration(int _duration) {
  if (Has(kBridge)) CallNative("interstitialVideoDuration", {_duration});
}

void WimoAdsAndroid::LoadRewardedVideo() {
  if (Has(kBridge | kContext)) CallNative("loadRewardedVideo", {context});
}

void WimoAdsAndroid::ShowRewardedVideo() {
  if (Has(kBridge | kContext)) CallNative("showRewardedVideo", {context});
}

void WimoAdsAndroid::ShowCachedRewardedVideo() {
  if (Has(kBridge | kContext)) CallNative("showCachedRewardedVideo", {context});
}

void WimoAdsAndroid::SetCloseableVideo(bool _state) {
  if (Has(kBridge)) CallNative("setCloseableVideo", {_state});
}

void WimoAdsAndroid::LoadPlayable() {
  if (Has(kBridge | kContext)) CallNative("loadPlayable", {context});
}

void WimoAdsAndroid::ShowPlayable() {
  if (Has(kBridge | kContext)) CallNative("showPlayable", {context});
}

void WimoAdsAndroid::ShowCachedPlayable() {
  if (Has(kBridge | kContext)) CallNative("showCachedPlayable", {context});
}

// Unlike the full-screen formats, panel calls take the activity as well as the context, always in
// that order, so the guard covers both.
void WimoAdsAndroid::LoadPanel() {
  if (Has(kBridge | kActivity | kContext)) CallNative("loadPanel", {activity, context});
}

void WimoAdsAndroid::HidePanel(bool _animated) {
  if (Has(kBridge | kActivity | kContext)) CallNative("hidePanel", {activity, context, _animated});
}

// The capping switches are forwarded without consulting GetIsCappingEnabled; how they combine with
// the overall switch is left to the Java side.
void WimoAdsAndroid::SetCampaignCappingState(bool _state) {
  if (Has(kBridge)) CallNative("setCampaignCappingState", {_state});
}

void WimoAdsAndroid::SetCreativeCappingState(bool _state) {
  if (Has(kBridge)) CallNative("setCreativeCappingState", {_state});
}

void WimoAdsAndroid::SetGameCappingState(bool _state) {
  if (Has(kBridge)) CallNative("setGameCappingState", {_state});
}

void WimoAdsAndroid::SetCampaignInRowCappingState(bool _state) {
  if (Has(kBridge)) CallNative("setCampaignInRowCappingState", {_state});
}

void WimoAdsAndroid::SetCreativeInRowCappingState(bool _state) {
  if (Has(kBridge)) CallNative("setCreativeInRowCappingState", {_state});
}

void WimoAdsAndroid::SetGameInRowCappingState(bool _state) {
  if (Has(kBridge)) CallNative("setGameInRowCappingState", {_state});
}

void WimoAdsAndroid::SetCampaignMaxLoadsCappingState(bool _state) {
  if (Has(kBridge)) CallNative("setCampaignMaxLoadsCappingState", {_state});
}

void WimoAdsAndroid::SetCreativeMaxLoadsCappingState(bool _state) {
  if (Has(kBridge)) CallNative("setCreativeMaxLoadsCappingState", {_state});
}

void WimoAdsAndroid::SetGameMaxLoadsCappingState(bool _state) {
  if (Has(kBridge)) CallNative("setGameMaxLoadsCappingState", {_state});
}

void WimoAdsAndroid::SetCampaignsCappedByAdType(bool _state) {
  if (Has(kBridge)) CallNative("setCampaignsCappedByAdType", {_state});
}

void WimoAdsAndroid::SetCreativeCappedByAdType(bool _state) {
  if (Has(kBridge)) CallNative("setCreativeCappedByAdType", {_state});
}

void WimoAdsAndroid::SetGamesCappedByAdType(bool _state) {
  if (Has(kBridge)) CallNative("setGamesCappedByAdType", {_state});
}

// Limits are sent separately from the on/off states above. Setting a limit here does not switch
// the matching capping on.
void WimoAdsAndroid::SetCampaignsInRowLimit(int _limit) {
  if (Has(kBridge)) CallNative("setCampaignsInRowLimit", {_limit});
}

void WimoAdsAndroid::SetCreativeInRowLimit(int _limit) {
  if (Has(kBridge)) CallNative("setCreativeInRowLimit", {_limit});
}

void WimoAdsAndroid::SetGameInRowLimit(int _limit) {
  if (Has(kBridge)) CallNative("setGameInRowLimit", {_limit});
}

void WimoAdsAndroid::SetCappingPerCampaign(int _limit) {
  if (Has(kBridge)) CallNative("setCappingPerCampaign", {_limit});
}

void WimoAdsAndroid::SetCappingPerCreative(int _limit) {
  if (Has(kBridge)) CallNative("setCappingPerCreative", {_limit});
}

void WimoAdsAndroid::SetCappingPerGame(int _limit) {
  if (Has(kBridge)) CallNative("setCappingPerGame", {_limit});
}

// The Java method is called setInstallAppTracking, which differs from the C++ name. The string is
// what gets looked up, so a rename in C++ must leave it alone.
void WimoAdsAndroid::SetInstalledAppTracking(bool _value) {
  if (Has(kBridge)) CallNative("setInstallAppTracking", {_value});
}

void WimoAdsAndroid::Print(const std::string& _tag, const std::string& _message) {
  if (Has(kBridge)) CallNative("print", {_tag, _message});
}

// No tracking call is made from here on Android, whatever URL SetInstallTrackingUrl has passed to
// the bridge.
void WimoAdsAndroid::TrackInstall() {}

void WimoAdsAndroid::SetInstallTrackingUrl(const std::string& _url) {
  if (Has(kBridge)) CallNative("setInstallTrackingUrl", {_url});
}

void WimoAdsAndroid::SetSingularEnabled(bool _enabled) {
  if (Has(kBridge)) CallNative("setSingularEnabled", {_enabled});
}

// The event registrations also require the activity, although it is not an argument. Without it
// nothing is registered and no error appears. The names are forwarded in parameter order, so the
// parameter list and the argument list must change together.
void WimoAdsAndroid::SetStaticEvents(
    const std::string& _object, const std::string& _staticLoadedMethodName,
    const std::string& _staticOpenedMethodName, const std::string& _staticClickedMethodName,
    const std::string& _staticClosedMethodName, const std::string& _staticNoFillMethodName,
    const std::string& _staticErrorMethodName, const std::string& _staticCachedMethodName) {
  if (Has(kBridge | kActivity))
    CallNative("setStaticEvents",
               {_object, _staticLoadedMethodName, _staticOpenedMethodName, _staticClickedMethodName,
                _staticClosedMethodName, _staticNoFillMethodName, _staticErrorMethodName,
                _staticCachedMethodName});
}

void WimoAdsAndroid::SetVideoInterstitialEvents(
    const std::string& _object, const std::string& _videoInterstitialLoadedMethodName,
    const std::string& _videoInterstitialOpenedMethodName,
    const std::string& _videoInterstitialClosedMethodName,
    const std::string& _videoInterstitialCompletedMethodName,
    const std::string& _videoInterstitialClickedMethodName,
    const std::string& _videoInterstitialNoFillMethodName,
    const std::string& _videoInterstitialErrorMethodName,
    const std::string& _videoInterstitialCachedMethodName) {
  if (Has(kBridge | kActivity))
    CallNative("setVideoInterstitialEvents",
               {_object, _videoInterstitialLoadedMethodName, _videoInterstitialOpenedMethodName,
                _videoInterstitialClosedMethodName, _videoInterstitialCompletedMethodName,
                _videoInterstitialClickedMethodName, _videoInterstitialNoFillMethodName,
                _videoInterstitialErrorMethodName, _videoInterstitialCachedMethodName});
}

void WimoAdsAndroid::SetVideoEvents(
    const std::string& _object, const std::string& _videoLoadedMethodName,
    const std::string& _videoOpenedMethodName, const std::string& _videoClosedMethodName,
    const std::string& _videoCompletedMethodName, const std::string& _videoClickedMethodName,
    const std::string& _videoNoFillMethodName, const std::string& _videoErrorMethodName,
    const std::string& _videoCachedMethodName) {
  if (Has(kBridge | kActivity))
    CallNative("setVideoEvents",
               {_object, _videoLoadedMethodName, _videoOpenedMethodName, _videoClosedMethodName,
                _videoCompletedMethodName, _videoClickedMethodName, _videoNoFillMethodName,
                _videoErrorMethodName, _videoCachedMethodName});
}

void WimoAdsAndroid::SetPlayableEvents(
    const std::string& _object, const std::string& _playableLoadedMethodName,
    const std::string& _playableOpenedMethodName, const std::string& _playableClosedMethodName,
    const std::string& _playableCompletedMethodName, const std::string& _playableClickedMethodName,
    const std::string& _playableNoFillMethodName, const std::string& _playableErrorMethodName,
    const std::string& _playableCachedMethodName) {
  if (Has(kBridge | kActivity))
    CallNative("setPlayableEvents",
               {_object, _playableLoadedMethodName, _playableOpenedMethodName,
                _playableClosedMethodName, _playableCompletedMethodName, _playableClickedMethodName,
                _playableNoFillMethodName, _playableErrorMethodName, _playableCachedMethodName});
}

void WimoAdsAndroid::SetPanelEvents(const std::string& _object, const std::string& _panelLoaded,
                                    const std::string& _panelShow, const std::string& _panelClick,
                                    const std::string& _panelNoFill,
                                    const std::string& _panelError) {
  if (Has(kBridge | kActivity))
    CallNative("setPanelEvents",
               {_object, _panelLoaded, _panelShow, _panelClick, _panelNoFill, _panelError});
}

void WimoAdsAndroid::SetProductionAppIdRequest(const std::string& _object,
                                               const std::string& _production_app_id_request) {
  if (Has(kBridge | kActivity))
    CallNative("setProductionAppIdRequest", {_object, _production_app_id_request});
}

// The Java name ends in "Update", without the final "d" of the C++ name, and has to be kept as it
// is for the lookup to succeed.
void WimoAdsAndroid::SetConversionModelUpdated(const std::string& _object,
                                               const std::string& _conversion_model_updated) {
  if (Has(kBridge | kActivity))
    CallNative("setConversionModelUpdate", {_object, _conversion_model_updated});
}

void WimoAdsAndroid::SetLoggedMessageEvent(const std::string& _object,
                                           const std::string& _logged_message_event_method) {
  if (Has(kBridge | kActivity))
    CallNative("setLoggedMessageEvent", {_object, _logged_message_event_method});
}

// The delegates are neither stored nor called, so passing them on Android has no effect.
// Interstitial events depend on the names given to SetStaticEvents instead; the delegate setters
// that follow behave the same way.
void WimoAdsAndroid::SetInterstitialEventCallbacks(
    const EventCallbackDelegate& /*_onInterstitialLoadedCallback*/,
    const EventCallbackDelegate& /*_onInterstitialOpenedCallback*/,
    const EventCallbackDelegate& /*_onInterstitialClickedCallback*/,
    const EventCallbackDelegate& /*_onInterstitialClosedCallback*/,
    const EventCallbackDelegate& /*_onInterstitialNoFillCallback*/,
    const EventCallbackDelegate& /*_onInterstitialErrorCallback*/,
    const EventCallbackDelegate& /*_onInterstitialCachedCallback*/) {}

void WimoAdsAndroid::SetInterstitialVideoEventCallbacks(
    const EventCallbackDelegate& /*_onInterstitialVideoLoadedCallback*/,
    const EventCallbackDelegate& /*_onInterstitialVideoOpenedCallback*/,
    const EventCallbackDelegate& /*_onInterstitialVideoClosedCallback*/,
    const EventCallbackDelegate& /*_onInterstitialVideoCompletedCallback*/,
    const EventCallbackDelegate& /*_onInterstitialVideoClickedCallback*/,
    const EventCallbackDelegate& /*_onInterstitialVideoNoFillCallback*/,
    const EventCallbackDelegate& /*_onInterstitialVideoErrorCallback*/,
    const EventCallbackDelegate& /*_onInterstitialVideoCachedCallback*/) {}

void WimoAdsAndroid::SetRewardedVideoEventCallbacks(
    const EventCallbackDelegate& /*_onRewardedVideoLoadedCallback*/,
    const EventCallbackDelegate& /*_onRewardedVideoOpenedCallback*/,
    const EventCallbackDelegate& /*_onRewardedVideoClosedCallback*/,
    const EventCallbackDelegate& /*_onRewardedVideoCompletedCallback*/,
    const EventCallbackDelegate& /*_onRewardedVideoClickedCallback*/,
    const EventCallbackDelegate& /*_onRewardedVideoNoFillCallback*/,
    const EventCallbackDelegate& /*_onRewardedVideoErrorCallback*/,
    const EventCallbackDelegate& /*_onRewardedVideoCachedCallback*/) {}

void WimoAdsAndroid::SetPlayableEventCallbacks(
    const EventCallbackDelegate& /*_onPlayableLoadedCallback*/,
    const EventCallbackDelegate& /*_onPlayableOpenedCallback*/,
    const EventCallbackDelegate& /*_onPlayableClosedCallback*/,
    const EventCallbackDelegate& /*_onPlayableCompletedCallback*/,
    const EventCallbackDelegate& /*_onPlayableClickedCallback*/,
    const EventCallbackDelegate& /*_onPlayableNoFillCallback*/,
    const EventCallbackDelegate& /*_onPlayableErrorCallback*/,
    const EventCallbackDelegate& /*_onPlayableCachedCallback*/) {}

void WimoAdsAndroid::SetPanelEventCallbacks(
    const EventCallbackDelegate& /*_onPanelLoadedCallback*/,
    const EventCallbackDelegate& /*_onPanelShowCallback*/,
    const EventCallbackDelegate& /*_onPanelClickCallback*/,
    const EventCallbackDelegate& /*_onPanelNoFillCallback*/,
    const EventCallbackDelegate& /*_onPanelErrorCallback*/) {}

// Overload resolution decides what happens: a single delegate lands in this empty body, while an
// object name plus a method name reaches the Java bridge.
void WimoAdsAndroid::SetProductionAppIdRequest(
    const EventCallbackDelegate& /*_production_app_id_request*/) {}

void WimoAdsAndroid::SetConversionModelUpdated(
    const EventCallbackDelegate& /*_conversion_model_updated*/) {}

// A delegate passed here receives nothing; logged messages are registered by name through
// SetLoggedMessageEvent.
void WimoAdsAndroid::SetMessageLoggedEventCallback(
    const EventCallbackDelegate& /*_onMessageLoggedCallback*/) {}
}  // namespace WimoWORKS::Ads
