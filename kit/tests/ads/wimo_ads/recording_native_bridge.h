/*
 * Stands in for the native ad bridge in tests, turning what the kit asks of it into text a test
 * can compare. The overrides format their arguments and pass them to Record, which appends the
 * line and then throws if the method was scripted to fail. Nothing native runs and no ad event is
 * raised, so a test that wants one must fire a stored delegate itself. State builds up over the
 * object's life, and a test clears the public fields if it needs a fresh start.
 */
#pragma once
// A bridge that writes each call as "Name(arg, ...)" and answers the getters
// from its fields; a call named in `throwing` throws NativeBridgeError.

#include <set>
#include <string>
#include <vector>

#include "kit/ads/networks/wimo_ads/i_native_bridge.h"
#include "kit/ads/networks/wimo_ads/native_bridge_error.h"

// Setters change none of the scripted answers: what a getter returns is decided by the test, not
// by earlier calls.
class RecordingNativeBridge : public INativeBridge {
 public:
  // One list for all methods, so it also shows the order between different calls, for example
  // "Init()" followed by "SetDebugMode(true)".
  std::vector<std::string> calls;
  // Answer for GetFilters. AddFilter and RemoveFilter leave it alone.
  std::vector<std::string> filters;
  // Answer for GetTargetAdCampaign, empty until a test assigns it.
  std::string target;
  // Holds bare method names without arguments. A name stays in force until removed, so repeated
  // calls keep throwing, and overloads that share a name all throw.
  std::set<std::string> throwing;
  // The callbacks handed over, in argument order.
  std::vector<EventCallbackDelegate> callbacks;

  // Strings are written without quotes or escaping, so an object named Ads gives
  // "InitNativeBridge(Ads)".
  void InitNativeBridge(const string& _obj_name) override { Record("InitNativeBridge", _obj_name); }
  // Empty argument text still gets its parentheses, so the line reads "Init()".
  void Init() override { Record("Init", ""); }
  // Flags are spelled out as words; std::to_string on a bool would give 1 or 0.
  void SetDebugMode(bool _status) override {
    Record("SetDebugMode", std::string(_status ? "true" : "false"));
  }
  // Numbers are written in decimal without a range check, so -1 is recorded as
  // "SetCacheIdleTimeout(-1)". The other limit setters behave the same.
  void SetCacheIdleTimeout(int _limit) override {
    Record("SetCacheIdleTimeout", std::to_string(_limit));
  }
  void SetCacheFailedTimeout(int _limit) override {
    Record("SetCacheFailedTimeout", std::to_string(_limit));
  }
  void SetCacheHandleTimeout(int _limit) override {
    Record("SetCacheHandleTimeout", std::to_string(_limit));
  }
  void SetConnectionTimeout(int _limit) override {
    Record("SetConnectionTimeout", std::to_string(_limit));
  }
  // An empty URL is recorded as "SetVastUrl()", which looks like a call without arguments.
  void SetVastUrl(const string& _url) override { Record("SetVastUrl", _url); }
  void InitSharedData(const string& _suite_name) override { Record("InitSharedData", _suite_name); }
  // Logs the request only; a test that expects the filter back from GetFilters must put it in the
  // field itself.
  void AddFilter(const string& _filter) override { Record("AddFilter", _filter); }
  void RemoveFilter(const string& _filter) override { Record("RemoveFilter", _filter); }
  // The call is recorded before the answer is given, so when it is scripted to throw, the caller
  // gets no list. The result is a copy, and changing it does not affect the field.
  std::vector<string> GetFilters() override {
    Record("GetFilters", "");
    return filters;
  }
  // Does not store the id, so a later GetTargetAdCampaign still returns what the test put in
  // target.
  void SetTargetAdCampaign(const string& _campaign_id) override {
    Record("SetTargetAdCampaign", _campaign_id);
  }
  string GetTargetAdCampaign() override {
    Record("GetTargetAdCampaign", "");
    return target;
  }
  // No field backs this getter: the answer is a null pointer whatever the test sets up, so code
  // under test takes its path for a missing model.
  std::shared_ptr<WimoWORKS::ConversionModel> GetConversionModel() override {
    Record("GetConversionModel", "");
    return nullptr;
  }
  // The limit is not applied to anything; loads recorded afterwards are not counted against it.
  void SetCacheStaticLimit(int _limit) override {
    Record("SetCacheStaticLimit", std::to_string(_limit));
  }
  void SetCacheVideoLimit(int _limit) override {
    Record("SetCacheVideoLimit", std::to_string(_limit));
  }
  void SetCachePanelLimit(int _limit) override {
    Record("SetCachePanelLimit", std::to_string(_limit));
  }
  // Differs from SetCachedAdsQueueState only in the last word: this one takes a number, the other
  // a flag.
  void SetCachedAdsQueueLimit(int _limit) override {
    Record("SetCachedAdsQueueLimit", std::to_string(_limit));
  }
  // Turning automatic caching on triggers no load here, so a Load line in the log comes from the
  // caller.
  void SetAutoCacheStaticState(bool _state) override {
    Record("SetAutoCacheStaticState", std::string(_state ? "true" : "false"));
  }
  void SetAutoCacheVideoState(bool _state) override {
    Record("SetAutoCacheVideoState", std::string(_state ? "true" : "false"));
  }
  void SetAutoCachePanelState(bool _state) override {
    Record("SetAutoCachePanelState", std::string(_state ? "true" : "false"));
  }
  void SetCachedAdsQueueState(bool _state) override {
    Record("SetCachedAdsQueueState", std::string(_state ? "true" : "false"));
  }
  // Recording is all that happens: no loaded or no-fill event follows. A test plays the answer by
  // calling the matching entry in callbacks.
  void LoadInterstitial() override { Record("LoadInterstitial", ""); }
  void ShowInterstitial() override { Record("ShowInterstitial", ""); }
  // Kept under its own name so a test can tell a cached show from a plain one. Neither checks that
  // an ad was loaded first.
  void ShowCachedInterstitial() override { Record("ShowCachedInterstitial", ""); }
  void LoadInterstitialVideo() override { Record("LoadInterstitialVideo", ""); }
  void ShowInterstitialVideo() override { Record("ShowInterstitialVideo", ""); }
  void ShowCachedInterstitialVideo() override { Record("ShowCachedInterstitialVideo", ""); }
  // Writes the bare number, with no unit.
  void InterstitialVideoDuration(int _duration) override {
    Record("InterstitialVideoDuration", std::to_string(_duration));
  }
  // Rewarded video has its own load and show names, so its lines never match those of interstitial
  // video.
  void LoadRewardedVideo() override { Record("LoadRewardedVideo", ""); }
  void ShowRewardedVideo() override { Record("ShowRewardedVideo", ""); }
  void ShowCachedRewardedVideo() override { Record("ShowCachedRewardedVideo", ""); }
  void SetCloseableVideo(bool _state) override {
    Record("SetCloseableVideo", std::string(_state ? "true" : "false"));
  }
  void LoadPlayable() override { Record("LoadPlayable", ""); }
  void ShowPlayable() override { Record("ShowPlayable", ""); }
  void ShowCachedPlayable() override { Record("ShowCachedPlayable", ""); }
  void LoadPanel() override { Record("LoadPanel", ""); }
  // The offset carries its own parentheses, so whole-number fields of 0 and 50 with animation give
  // "ShowPanel(true, (0, 50))". The std::string around the flag is needed because two character
  // pointers cannot be joined with +.
  void ShowPanel(bool _animated, WimoWORKS::AdOffset _offset) override {
    Record("ShowPanel", std::string(_animated ? "true" : "false") + ", " + Offset(_offset));
  }
  // Takes just the animation flag, so the line reads "HidePanel(true)" or "HidePanel(false)", with
  // no offset.
  void HidePanel(bool _animated) override {
    Record("HidePanel", std::string(_animated ? "true" : "false"));
  }
  // The capping switches are recorded independently; turning one on neither implies nor changes
  // another, nor does it filter later loads.
  void SetCampaignCappingState(bool _state) override {
    Record("SetCampaignCappingState", std::string(_state ? "true" : "false"));
  }
  void SetCreativeCappingState(bool _state) override {
    Record("SetCreativeCappingState", std::string(_state ? "true" : "false"));
  }
  void SetGameCappingState(bool _state) override {
    Record("SetGameCappingState", std::string(_state ? "true" : "false"));
  }
  // The InRow switch goes with the separate InRowLimit number. The two are logged as two lines, in
  // whatever order the caller sends them.
  void SetCampaignInRowCappingState(bool _state) override {
    Record("SetCampaignInRowCappingState", std::string(_state ? "true" : "false"));
  }
  void SetCreativeInRowCappingState(bool _state) override {
    Record("SetCreativeInRowCappingState", std::string(_state ? "true" : "false"));
  }
  void SetGameInRowCappingState(bool _state) override {
    Record("SetGameInRowCappingState", std::string(_state ? "true" : "false"));
  }
  void SetCampaignMaxLoadsCappingState(bool _state) override {
    Record("SetCampaignMaxLoadsCappingState", std::string(_state ? "true" : "false"));
  }
  void SetCreativeMaxLoadsCappingState(bool _state) override {
    Record("SetCreativeMaxLoadsCappingState", std::string(_state ? "true" : "false"));
  }
  void SetGameMaxLoadsCappingState(bool _state) override {
    Record("SetGameMaxLoadsCappingState", std::string(_state ? "true" : "false"));
  }
  // Spelling matters in this group: campaigns and games are plural but SetCreativeCappedByAdType
  // is singular, and an entry in throwing must match the name exactly.
  void SetCampaignsCappedByAdType(bool _state) override {
    Record("SetCampaignsCappedByAdType", std::string(_state ? "true" : "false"));
  }
  void SetCreativeCappedByAdType(bool _state) override {
    Record("SetCreativeCappedByAdType", std::string(_state ? "true" : "false"));
  }
  void SetGamesCappedByAdType(bool _state) override {
    Record("SetGamesCappedByAdType", std::string(_state ? "true" : "false"));
  }
  // Plural for campaigns, while the creative and game versions are singular; expected strings must
  // follow the same spelling.
  void SetCampaignsInRowLimit(int _limit) override {
    Record("SetCampaignsInRowLimit", std::to_string(_limit));
  }
  void SetCreativeInRowLimit(int _limit) override {
    Record("SetCreativeInRowLimit", std::to_string(_limit));
  }
  void SetGameInRowLimit(int _limit) override {
    Record("SetGameInRowLimit", std::to_string(_limit));
  }
  // A zero is logged as "SetCappingPerCampaign(0)" and gets no special treatment here.
  void SetCappingPerCampaign(int _limit) override {
    Record("SetCappingPerCampaign", std::to_string(_limit));
  }
  void SetCappingPerCreative(int _limit) override {
    Record("SetCappingPerCreative", std::to_string(_limit));
  }
  void SetCappingPerGame(int _limit) override {
    Record("SetCappingPerGame", std::to_string(_limit));
  }
  void SetInstalledAppTracking(bool _value) override {
    Record("SetInstalledAppTracking", std::string(_value ? "true" : "false"));
  }
  // Tag and message are joined by a comma and a space without escaping, so tag "a" with message
  // "b, c" gives the same line as tag "a, b" with message "c".
  void Print(const string& _tag, const string& _message) override {
    Record("Print", _tag + ", " + _message);
  }
  void TrackInstall() override { Record("TrackInstall", ""); }
  void SetInstallTrackingUrl(const string& _url) override { Record("SetInstallTrackingUrl", _url); }
  void SetSingularEnabled(bool _enabled) override {
    Record("SetSingularEnabled", std::string(_enabled ? "true" : "false"));
  }
  // Records the receiving object and then seven method names by position. Clicked comes before
  // closed here, unlike the video and playable versions, and there is no completed event, so a
  // list copied from those does not fit.
  void SetStaticEvents(const string& _object, const string& _staticLoadedMethodName,
                       const string& _staticOpenedMethodName,
                       const string& _staticClickedMethodName,
                       const string& _staticClosedMethodName, const string& _staticNoFillMethodName,
                       const string& _staticErrorMethodName,
                       const string& _staticCachedMethodName) override {
    Record("SetStaticEvents", _object + ", " + _staticLoadedMethodName + ", " +
                                  _staticOpenedMethodName + ", " + _staticClickedMethodName + ", " +
                                  _staticClosedMethodName + ", " + _staticNoFillMethodName + ", " +
                                  _staticErrorMethodName + ", " + _staticCachedMethodName);
  }
  // The object is followed by eight names: loaded, opened, closed, completed, clicked, no-fill,
  // error, cached. Two swapped names of the same type would compile, and the recorded order is
  // what exposes the mistake.
  void SetVideoInterstitialEvents(const string& _object,
                                  const string& _videoInterstitialLoadedMethodName,
                                  const string& _videoInterstitialOpenedMethodName,
                                  const string& _videoInterstitialClosedMethodName,
                                  const string& _videoInterstitialCompletedMethodName,
                                  const string& _videoInterstitialClickedMethodName,
                                  const string& _videoInterstitialNoFillMethodName,
                                  const string& _videoInterstitialErrorMethodName,
                                  const string& _videoInterstitialCachedMethodName) override {
    Record("SetVideoInterstitialEvents",
           _object + ", " + _videoInterstitialLoadedMethodName + ", " +
               _videoInterstitialOpenedMethodName + ", " + _videoInterstitialClosedMethodName +
               ", " + _videoInterstitialCompletedMethodName + ", " +
               _videoInterstitialClickedMethodName + ", " + _videoInterstitialNoFillMethodName +
               ", " + _videoInterstitialErrorMethodName + ", " +
               _videoInterstitialCachedMethodName);
  }
  // Same order of events as the interstitial video version, but logged as "SetVideoEvents", so the
  // two registrations can be told apart.
  void SetVideoEvents(const string& _object, const string& _videoLoadedMethodName,
                      const string& _videoOpenedMethodName, const string& _videoClosedMethodName,
                      const string& _videoCompletedMethodName,
                      const string& _videoClickedMethodName, const string& _videoNoFillMethodName,
                      const string& _videoErrorMethodName,
                      const string& _videoCachedMethodName) override {
    Record("SetVideoEvents", _object + ", " + _videoLoadedMethodName + ", " +
                                 _videoOpenedMethodName + ", " + _videoClosedMethodName + ", " +
                                 _videoCompletedMethodName + ", " + _videoClickedMethodName + ", " +
                                 _videoNoFillMethodName + ", " + _videoErrorMethodName + ", " +
                                 _videoCachedMethodName);
  }
  // Follows the video order, with completed between closed and clicked.
  void SetPlayableEvents(const string& _object, const string& _playableLoadedMethodName,
                         const string& _playableOpenedMethodName,
                         const string& _playableClosedMethodName,
                         const string& _playableCompletedMethodName,
                         const string& _playableClickedMethodName,
                         const string& _playableNoFillMethodName,
                         const string& _playableErrorMethodName,
                         const string& _playableCachedMethodName) override {
    Record("SetPlayableEvents",
           _object + ", " + _playableLoadedMethodName + ", " + _playableOpenedMethodName + ", " +
               _playableClosedMethodName + ", " + _playableCompletedMethodName + ", " +
               _playableClickedMethodName + ", " + _playableNoFillMethodName + ", " +
               _playableErrorMethodName + ", " + _playableCachedMethodName);
  }
  // Panels have a shorter list of five names: loaded, show, click, no-fill and error, with no
  // closed, completed or cached event.
  void SetPanelEvents(const string& _object, const string& _panelLoaded, const string& _panelShow,
                      const string& _panelClick, const string& _panelNoFill,
                      const string& _panelError) override {
    Record("SetPanelEvents", _object + ", " + _panelLoaded + ", " + _panelShow + ", " +
                                 _panelClick + ", " + _panelNoFill + ", " + _panelError);
  }
  // Shares its name with the overload that takes a Callback. The log tells them apart by the
  // arguments: object and method name here, "fn" or "null" there. An entry in throwing hits both.
  void SetProductionAppIdRequest(const string& _object,
                                 const string& _production_app_id_request) override {
    Record("SetProductionAppIdRequest", _object + ", " + _production_app_id_request);
  }
  // Also has a Callback overload under the same name, so scripting this name to throw affects both
  // ways of registering.
  void SetConversionModelUpdated(const string& _object,
                                 const string& _conversion_model_updated) override {
    Record("SetConversionModelUpdated", _object + ", " + _conversion_model_updated);
  }
  // Unlike the two setters above, its callback counterpart has a different name,
  // SetMessageLoggedEventCallback, so each can be made to throw on its own.
  void SetLoggedMessageEvent(const string& _object,
                             const string& _logged_message_event_method) override {
    Record("SetLoggedMessageEvent", _object + ", " + _logged_message_event_method);
  }
  // A delegate cannot be written as text, so the line shows only whether each one was given: "fn"
  // for a set callback and "null" for an empty one, in parameter order.
  void SetInterstitialEventCallbacks(Callback _onInterstitialLoadedCallback,
                                     Callback _onInterstitialOpenedCallback,
                                     Callback _onInterstitialClickedCallback,
                                     Callback _onInterstitialClosedCallback,
                                     Callback _onInterstitialNoFillCallback,
                                     Callback _onInterstitialErrorCallback,
                                     Callback _onInterstitialCachedCallback) override {
    Record("SetInterstitialEventCallbacks",
           std::string(_onInterstitialLoadedCallback ? "fn" : "null") + ", " +
               std::string(_onInterstitialOpenedCallback ? "fn" : "null") + ", " +
               std::string(_onInterstitialClickedCallback ? "fn" : "null") + ", " +
               std::string(_onInterstitialClosedCallback ? "fn" : "null") + ", " +
               std::string(_onInterstitialNoFillCallback ? "fn" : "null") + ", " +
               std::string(_onInterstitialErrorCallback ? "fn" : "null") + ", " +
               std::string(_onInterstitialCachedCallback ? "fn" : "null"));
    // Reached only if Record did not throw, so a scripted failure adds no delegates. Empty ones
    // are stored too, which keeps positions fixed: on a fresh bridge loaded is 0, opened 1,
    // clicked 2, closed 3, no-fill 4, error 5 and cached 6.
    callbacks.push_back(_onInterstitialLoadedCallback);
    callbacks.push_back(_onInterstitialOpenedCallback);
    callbacks.push_back(_onInterstitialClickedCallback);
    callbacks.push_back(_onInterstitialClosedCallback);
    callbacks.push_back(_onInterstitialNoFillCallback);
    callbacks.push_back(_onInterstitialErrorCallback);
    callbacks.push_back(_onInterstitialCachedCallback);
  }
  // Adds eight entries, one more than the static interstitial setter, because video has a
  // completed event. Closed, completed and clicked come in that order.
  void SetInterstitialVideoEventCallbacks(Callback _onInterstitialVideoLoadedCallback,
                                          Callback _onInterstitialVideoOpenedCallback,
                                          Callback _onInterstitialVideoClosedCallback,
                                          Callback _onInterstitialVideoCompletedCallback,
                                          Callback _onInterstitialVideoClickedCallback,
                                          Callback _onInterstitialVideoNoFillCallback,
                                          Callback _onInterstitialVideoErrorCallback,
                                          Callback _onInterstitialVideoCachedCallback) override {
    Record("SetInterstitialVideoEventCallbacks",
           std::string(_onInterstitialVideoLoadedCallback ? "fn" : "null") + ", " +
               std::string(_onInterstitialVideoOpenedCallback ? "fn" : "null") + ", " +
               std::string(_onInterstitialVideoClosedCallback ? "fn" : "null") + ", " +
               std::string(_onInterstitialVideoCompletedCallback ? "fn" : "null") + ", " +
               std::string(_onInterstitialVideoClickedCallback ? "fn" : "null") + ", " +
               std::string(_onInterstitialVideoNoFillCallback ? "fn" : "null") + ", " +
               std::string(_onInterstitialVideoErrorCallback ? "fn" : "null") + ", " +
               std::string(_onInterstitialVideoCachedCallback ? "fn" : "null"));
    // Positions depend on what was registered before. Straight after the seven interstitial
    // callbacks, loaded lands at 7, completed at 10 and cached at 14.
    callbacks.push_back(_onInterstitialVideoLoadedCallback);
    callbacks.push_back(_onInterstitialVideoOpenedCallback);
    callbacks.push_back(_onInterstitialVideoClosedCallback);
    callbacks.push_back(_onInterstitialVideoCompletedCallback);
    callbacks.push_back(_onInterstitialVideoClickedCallback);
    callbacks.push_back(_onInterstitialVideoNoFillCallback);
    callbacks.push_back(_onInterstitialVideoErrorCallback);
    callbacks.push_back(_onInterstitialVideoCachedCallback);
  }
  // Uses the same eight events in the same order as interstitial video, so an event has the same
  // offset within either block.
  void SetRewardedVideoEventCallbacks(
      Callback _onRewardedVideoLoadedCallback, Callback _onRewardedVideoOpenedCallback,
      Callback _onRewardedVideoClosedCallback, Callback _onRewardedVideoCompletedCallback,
      Callback _onRewardedVideoClickedCallback, Callback _onRewardedVideoNoFillCallback,
      Callback _onRewardedVideoErrorCallback, Callback _onRewardedVideoCachedCallback) override {
    Record("SetRewardedVideoEventCallbacks",
           std::string(_onRewardedVideoLoadedCallback ? "fn" : "null") + ", " +
               std::string(_onRewardedVideoOpenedCallback ? "fn" : "null") + ", " +
               std::string(_onRewardedVideoClosedCallback ? "fn" : "null") + ", " +
               std::string(_onRewardedVideoCompletedCallback ? "fn" : "null") + ", " +
               std::string(_onRewardedVideoClickedCallback ? "fn" : "null") + ", " +
               std::string(_onRewardedVideoNoFillCallback ? "fn" : "null") + ", " +
               std::string(_onRewardedVideoErrorCallback ? "fn" : "null") + ", " +
               std::string(_onRewardedVideoCachedCallback ? "fn" : "null"));
    // Appends without replacing, so registering twice leaves both sets in the list, the newer one
    // eight entries further on.
    callbacks.push_back(_onRewardedVideoLoadedCallback);
    callbacks.push_back(_onRewardedVideoOpenedCallback);
    callbacks.push_back(_onRewardedVideoClosedCallback);
    callbacks.push_back(_onRewardedVideoCompletedCallback);
    callbacks.push_back(_onRewardedVideoClickedCallback);
    callbacks.push_back(_onRewardedVideoNoFillCallback);
    callbacks.push_back(_onRewardedVideoErrorCallback);
    callbacks.push_back(_onRewardedVideoCachedCallback);
  }
  // Another block of eight in the video order: loaded at offset 0, completed at 3, clicked at 4
  // and cached at 7.
  void SetPlayableEventCallbacks(
      Callback _onPlayableLoadedCallback, Callback _onPlayableOpenedCallback,
      Callback _onPlayableClosedCallback, Callback _onPlayableCompletedCallback,
      Callback _onPlayableClickedCallback, Callback _onPlayableNoFillCallback,
      Callback _onPlayableErrorCallback, Callback _onPlayableCachedCallback) override {
    Record("SetPlayableEventCallbacks",
           std::string(_onPlayableLoadedCallback ? "fn" : "null") + ", " +
               std::string(_onPlayableOpenedCallback ? "fn" : "null") + ", " +
               std::string(_onPlayableClosedCallback ? "fn" : "null") + ", " +
               std::string(_onPlayableCompletedCallback ? "fn" : "null") + ", " +
               std::string(_onPlayableClickedCallback ? "fn" : "null") + ", " +
               std::string(_onPlayableNoFillCallback ? "fn" : "null") + ", " +
               std::string(_onPlayableErrorCallback ? "fn" : "null") + ", " +
               std::string(_onPlayableCachedCallback ? "fn" : "null"));
    // The order of these pushes must match the parameter order; a test picks a delegate by index,
    // and a swap would fire the wrong event.
    callbacks.push_back(_onPlayableLoadedCallback);
    callbacks.push_back(_onPlayableOpenedCallback);
    callbacks.push_back(_onPlayableClosedCallback);
    callbacks.push_back(_onPlayableCompletedCallback);
    callbacks.push_back(_onPlayableClickedCallback);
    callbacks.push_back(_onPlayableNoFillCallback);
    callbacks.push_back(_onPlayableErrorCallback);
    callbacks.push_back(_onPlayableCachedCallback);
  }
  // Five callbacks only, in the order of SetPanelEvents, so a block registered after this one
  // starts five entries later.
  void SetPanelEventCallbacks(Callback _onPanelLoadedCallback, Callback _onPanelShowCallback,
                              Callback _onPanelClickCallback, Callback _onPanelNoFillCallback,
                              Callback _onPanelErrorCallback) override {
    Record("SetPanelEventCallbacks", std::string(_onPanelLoadedCallback ? "fn" : "null") + ", " +
                                         std::string(_onPanelShowCallback ? "fn" : "null") + ", " +
                                         std::string(_onPanelClickCallback ? "fn" : "null") + ", " +
                                         std::string(_onPanelNoFillCallback ? "fn" : "null") +
                                         ", " + std::string(_onPanelErrorCallback ? "fn" : "null"));
    // As the last five entries after this call, the panel delegates can also be reached from the
    // end of the list: error is the last and loaded the fifth from the end.
    callbacks.push_back(_onPanelLoadedCallback);
    callbacks.push_back(_onPanelShowCallback);
    callbacks.push_back(_onPanelClickCallback);
    callbacks.push_back(_onPanelNoFillCallback);
    callbacks.push_back(_onPanelErrorCallback);
  }
  void SetProductionAppIdRequest(Callback _production_app_id_request) override {
    Record("SetProductionAppIdRequest", std::string(_production_app_id_request ? "fn" : "null"));
  }
  // Appends a single entry after the line is recorded, so it shifts the index of whatever is
  // registered later.
  void SetConversionModelUpdated(Callback _conversion_model_updated) override {
    Record("SetConversionModelUpdated", std::string(_conversion_model_updated ? "fn" : "null"));
    callbacks.push_back(_conversion_model_updated);
  }
  // Adds one entry, null included. With no callback the line reads
  // "SetMessageLoggedEventCallback(null)".
  void SetMessageLoggedEventCallback(Callback _onMessageLoggedCallback) override {
    Record("SetMessageLoggedEventCallback", std::string(_onMessageLoggedCallback ? "fn" : "null"));
    callbacks.push_back(_onMessageLoggedCallback);
  }

 private:
  // std::to_string follows the field's type: an integer 5 prints as "5", a floating-point 5 as
  // "5.000000". Expected strings have to use the matching form.
  static std::string Offset(const WimoWORKS::AdOffset& o) {
    return "(" + std::to_string(o.x) + ", " + std::to_string(o.y) + ")";
  }
  // Central point for logging and failing, so an override that skipped it would leave no trace and
  // could not be made to throw. Name "SetGameInRowLimit" with arguments "3" becomes
  // "SetGameInRowLimit(3)".
  void Record(const std::string& name, const std::string& args) {
    // Stored before the check below, so a call that throws still shows up in the log and a test
    // can see that it was attempted.
    calls.push_back(name + "(" + args + ")");
    // Compares the bare name, not the formatted line, so a failure cannot be limited to particular
    // arguments. The exception carries the method name and a made-up Java error, which lets a test
    // follow the kit's error handling without a device.
    if (throwing.count(name))
      throw WimoWORKS::Ads::NativeBridgeError(name,
                                              {"java.lang.IllegalStateException", "scripted"});
  }
};
