/*
 * Declares a bridge whose only state is a set of static handler lists, one for each event.
 * Registration through any object writes to these shared lists, and code that holds no bridge
 * object can reach them directly, because they are public. Slots() lists them for code that must
 * treat them alike, and Reset() uses that list to empty them. Reset() is also handed to the
 * engine's static reset registry while statics are initialised, so the declaration order of slots
 * and registration matters.
 */
#pragma once
// The own ad network's bridge on iOS. No native library is reached from this
// app; the callback-taking registrations keep the callbacks in class-wide
// slots (each replaces its slot's handlers), everything else does nothing and
// the getters give an empty list, the empty text and no conversion model.
// Adding to and removing from a slot is safe from any thread.

#include <string>
#include <vector>

#include "engine/core/static_reset.h"
#include "kit/ads/networks/wimo_ads/handler_list.h"
#include "kit/ads/networks/wimo_ads/i_native_bridge.h"

namespace WimoWORKS::Ads {

// Declares no data members per object, so all objects of this class are interchangeable:
// registering through a second one replaces what the first one stored. It declares no destructor
// that empties the slots either, so handlers outlive the bridge object through which they were
// registered. Whatever a handler refers to must stay alive until the handler is removed or
// replaced, or the slot is cleared.
class WimoAdsIOS : public INativeBridge {
 public:
  using CallbackSlot = HandlerList<const std::string&>;

  // Text names of the events, which no method of this class reads. They follow the slot order up
  // to PANEL_ERROR, which is at position 35 in both. The production app id request has a slot but
  // no name here, so from there on the positions differ by one: CONVERSION_MODEL_UPDATED is at
  // position 36 here, but its slot is number 37. Do not use a position in this list as an EventId.
  static constexpr const char* INTERSTITIAL_LOADED = "INTERSTITIAL_LOADED";
  static constexpr const char* INTERSTITIAL_OPENED = "INTERSTITIAL_OPENED";
  static constexpr const char* INTERSTITIAL_CLICKED = "INTERSTITIAL_CLICKED";
  static constexpr const char* INTERSTITIAL_CLOSED = "INTERSTITIAL_CLOSED";
  static constexpr const char* INTERSTITIAL_NOFILL = "INTERSTITIAL_NOFILL";
  static constexpr const char* INTERSTITIAL_ERROR = "INTERSTITIAL_ERROR";
  static constexpr const char* INTERSTITIAL_CACHED = "INTERSTITIAL_CACHED";
  static constexpr const char* INTERSTITIAL_VIDEO_LOADED = "INTERSTITIAL_VIDEO_LOADED";
  static constexpr const char* INTERSTITIAL_VIDEO_OPENED = "INTERSTITIAL_VIDEO_OPENED";
  static constexpr const char* INTERSTITIAL_VIDEO_CLOSED = "INTERSTITIAL_VIDEO_CLOSED";
  static constexpr const char* INTERSTITIAL_VIDEO_COMPLETED = "INTERSTITIAL_VIDEO_COMPLETED";
  static constexpr const char* INTERSTITIAL_VIDEO_CLICKED = "INTERSTITIAL_VIDEO_CLICKED";
  static constexpr const char* INTERSTITIAL_VIDEO_NOFILL = "INTERSTITIAL_VIDEO_NOFILL";
  static constexpr const char* INTERSTITIAL_VIDEO_ERROR = "INTERSTITIAL_VIDEO_ERROR";
  static constexpr const char* INTERSTITIAL_VIDEO_CACHED = "INTERSTITIAL_VIDEO_CACHED";
  static constexpr const char* REWARDED_VIDEO_LOADED = "REWARDED_VIDEO_LOADED";
  static constexpr const char* REWARDED_VIDEO_OPENED = "REWARDED_VIDEO_OPENED";
  static constexpr const char* REWARDED_VIDEO_CLOSED = "REWARDED_VIDEO_CLOSED";
  static constexpr const char* REWARDED_VIDEO_COMPLETED = "REWARDED_VIDEO_COMPLETED";
  static constexpr const char* REWARDED_VIDEO_CLICKED = "REWARDED_VIDEO_CLICKED";
  static constexpr const char* REWARDED_VIDEO_NOFILL = "REWARDED_VIDEO_NOFILL";
  static constexpr const char* REWARDED_VIDEO_ERROR = "REWARDED_VIDEO_ERROR";
  static constexpr const char* REWARDED_VIDEO_CACHED = "REWARDED_VIDEO_CACHED";
  static constexpr const char* PLAYABLE_LOADED = "PLAYABLE_LOADED";
  static constexpr const char* PLAYABLE_OPENED = "PLAYABLE_OPENED";
  static constexpr const char* PLAYABLE_CLOSED = "PLAYABLE_CLOSED";
  static constexpr const char* PLAYABLE_COMPLETED = "PLAYABLE_COMPLETED";
  static constexpr const char* PLAYABLE_CLICKED = "PLAYABLE_CLICKED";
  static constexpr const char* PLAYABLE_NOFILL = "PLAYABLE_NOFILL";
  static constexpr const char* PLAYABLE_ERROR = "PLAYABLE_ERROR";
  static constexpr const char* PLAYABLE_CACHED = "PLAYABLE_CACHED";
  static constexpr const char* PANEL_LOADED = "PANEL_LOADED";
  static constexpr const char* PANEL_SHOW = "PANEL_SHOW";
  static constexpr const char* PANEL_CLICK = "PANEL_CLICK";
  static constexpr const char* PANEL_NOFILL = "PANEL_NOFILL";
  static constexpr const char* PANEL_ERROR = "PANEL_ERROR";
  // The last two names are worded differently from their EventId values, CONVERSION_MODEL_UPDATE
  // and LOGGED_MESSAGE, so matching by spelling does not link the two sets.
  static constexpr const char* CONVERSION_MODEL_UPDATED = "CONVERSION_MODEL_UPDATED";
  static constexpr const char* MESSAGE_LOGGED = "MESSAGE_LOGGED";

  // Never destroyed: adapters held in statics unsubscribe during exit.
  static inline CallbackSlot& OnInterstitialLoadedCallback = *new CallbackSlot();
  // Being inline, each slot is one object for the whole program, however many source files include
  // this header. A reference cannot be bound to another slot later, which lets Slots() keep plain
  // addresses. Handlers in every slot take one text argument by const reference; a handler that
  // needs the text after it returns should copy it.
  static inline CallbackSlot& OnInterstitialOpenedCallback = *new CallbackSlot();
  static inline CallbackSlot& OnInterstitialClickedCallback = *new CallbackSlot();
  static inline CallbackSlot& OnInterstitialClosedCallback = *new CallbackSlot();
  static inline CallbackSlot& OnInterstitialNoFillCallback = *new CallbackSlot();
  static inline CallbackSlot& OnInterstitialErrorCallback = *new CallbackSlot();
  static inline CallbackSlot& OnInterstitialCachedCallback = *new CallbackSlot();
  // Interstitial videos have slots of their own, so a handler in the slots above does not hear
  // these events.
  static inline CallbackSlot& OnInterstitialVideoLoadedCallback = *new CallbackSlot();
  static inline CallbackSlot& OnInterstitialVideoOpenedCallback = *new CallbackSlot();
  static inline CallbackSlot& OnInterstitialVideoClosedCallback = *new CallbackSlot();
  static inline CallbackSlot& OnInterstitialVideoCompletedCallback = *new CallbackSlot();
  static inline CallbackSlot& OnInterstitialVideoClickedCallback = *new CallbackSlot();
  static inline CallbackSlot& OnInterstitialVideoNoFillCallback = *new CallbackSlot();
  static inline CallbackSlot& OnInterstitialVideoErrorCallback = *new CallbackSlot();
  static inline CallbackSlot& OnInterstitialVideoCachedCallback = *new CallbackSlot();
  static inline CallbackSlot& OnRewardedVideoLoadedCallback = *new CallbackSlot();
  static inline CallbackSlot& OnRewardedVideoOpenedCallback = *new CallbackSlot();
  static inline CallbackSlot& OnRewardedVideoClosedCallback = *new CallbackSlot();
  static inline CallbackSlot& OnRewardedVideoCompletedCallback = *new CallbackSlot();
  static inline CallbackSlot& OnRewardedVideoClickedCallback = *new CallbackSlot();
  static inline CallbackSlot& OnRewardedVideoNoFillCallback = *new CallbackSlot();
  static inline CallbackSlot& OnRewardedVideoErrorCallback = *new CallbackSlot();
  static inline CallbackSlot& OnRewardedVideoCachedCallback = *new CallbackSlot();
  static inline CallbackSlot& OnPlayableLoadedCallback = *new CallbackSlot();
  static inline CallbackSlot& OnPlayableOpenedCallback = *new CallbackSlot();
  static inline CallbackSlot& OnPlayableClosedCallback = *new CallbackSlot();
  static inline CallbackSlot& OnPlayableCompletedCallback = *new CallbackSlot();
  static inline CallbackSlot& OnPlayableClickedCallback = *new CallbackSlot();
  static inline CallbackSlot& OnPlayableNoFillCallback = *new CallbackSlot();
  static inline CallbackSlot& OnPlayableErrorCallback = *new CallbackSlot();
  static inline CallbackSlot& OnPlayableCachedCallback = *new CallbackSlot();
  static inline CallbackSlot& OnPanelLoadedCallback = *new CallbackSlot();
  static inline CallbackSlot& OnPanelShowCallback = *new CallbackSlot();
  static inline CallbackSlot& OnPanelClickCallback = *new CallbackSlot();
  static inline CallbackSlot& OnPanelNoFillCallback = *new CallbackSlot();
  static inline CallbackSlot& OnPanelErrorCallback = *new CallbackSlot();
  // The slots above are filled in groups, one registration method for each kind of ad. From here
  // on each slot has its own method that takes a single delegate.
  static inline CallbackSlot& OnProductionAppIdRequest = *new CallbackSlot();
  static inline CallbackSlot& OnConversionModelUpdated = *new CallbackSlot();
  static inline CallbackSlot& OnMessageLoggedCallback = *new CallbackSlot();
  // The 39 slots in declaration order.
  static const std::vector<CallbackSlot*>& Slots();
  // Empties every slot (tests).
  static void Reset();
  // Runs the registration as a side effect of initialising a static, once for the program because
  // the member is inline. It must stay below the slots: inline variables are initialised in the
  // order of their definitions, so all slots are bound before Reset is handed out. Moved above
  // them, it would offer a Reset that could run while the references are still unbound.
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);

  // The unqualified string is the same type as the std::string in the definitions, since otherwise
  // they would match no declaration. The override marks make the compiler report any signature
  // that no longer agrees with INativeBridge.
  void InitNativeBridge(const string& _obj_name) override;
  void Init() override;
  void SetDebugMode(bool _status) override;
  // The timeout and limit setters have no visible result, not even an error, so a caller cannot
  // tell from them whether a value was accepted.
  void SetCacheIdleTimeout(int _limit) override;
  void SetCacheFailedTimeout(int _limit) override;
  void SetCacheHandleTimeout(int _limit) override;
  void SetConnectionTimeout(int _limit) override;
  void SetVastUrl(const string& _url) override;
  void InitSharedData(const string& _suite_name) override;
  void AddFilter(const string& _filter) override;
  void RemoveFilter(const string& _filter) override;
  // Returns by value, so the caller gets its own list and need not worry about its lifetime.
  std::vector<string> GetFilters() override;
  void SetTargetAdCampaign(const string& _campaign_id) override;
  string GetTargetAdCampaign() override;
  // Shared ownership is part of the interface, but here there is no object to share, and callers
  // must be ready for null.
  std::shared_ptr<WimoWORKS::ConversionModel> GetConversionModel() override;
  void SetCacheStaticLimit(int _limit) override;
  void SetCacheVideoLimit(int _limit) override;
  void SetCachePanelLimit(int _limit) override;
  void SetCachedAdsQueueLimit(int _limit) override;
  void SetAutoCacheStaticState(bool _state) override;
  void SetAutoCacheVideoState(bool _state) override;
  void SetAutoCachePanelState(bool _state) override;
  void SetCachedAdsQueueState(bool _state) override;
  // The load and show methods return void and raise no event, so success and failure cannot be
  // told apart. Code that needs an outcome must keep its own timeout or fallback.
  void LoadInterstitial() override;
  void ShowInterstitial() override;
  // Showing a cached ad needs no earlier load here and does not report that the cache is empty.
  void ShowCachedInterstitial() override;
  void LoadInterstitialVideo() override;
  void ShowInterstitialVideo() override;
  void ShowCachedInterstitialVideo() override;
  void InterstitialVideoDuration(int _duration) override;
  void LoadRewardedVideo() override;
  void ShowRewardedVideo() override;
  void ShowCachedRewardedVideo() override;
  void SetCloseableVideo(bool _state) override;
  void LoadPlayable() override;
  void ShowPlayable() override;
  void ShowCachedPlayable() override;
  void LoadPanel() override;
  // The offset is passed by value, so the caller's own copy is never changed.
  void ShowPanel(bool _animated, WimoWORKS::AdOffset _offset) override;
  void HidePanel(bool _animated) override;
  // The capping methods cover campaigns, creatives and games separately. Each is a call of its own
  // without effect on the others, and there is no getter to read a state back.
  void SetCampaignCappingState(bool _state) override;
  void SetCreativeCappingState(bool _state) override;
  void SetGameCappingState(bool _state) override;
  void SetCampaignInRowCappingState(bool _state) override;
  void SetCreativeInRowCappingState(bool _state) override;
  void SetGameInRowCappingState(bool _state) override;
  void SetCampaignMaxLoadsCappingState(bool _state) override;
  void SetCreativeMaxLoadsCappingState(bool _state) override;
  void SetGameMaxLoadsCappingState(bool _state) override;
  void SetCampaignsCappedByAdType(bool _state) override;
  void SetCreativeCappedByAdType(bool _state) override;
  void SetGamesCappedByAdType(bool _state) override;
  void SetCampaignsInRowLimit(int _limit) override;
  void SetCreativeInRowLimit(int _limit) override;
  void SetGameInRowLimit(int _limit) override;
  void SetCappingPerCampaign(int _limit) override;
  void SetCappingPerCreative(int _limit) override;
  void SetCappingPerGame(int _limit) override;
  void SetInstalledAppTracking(bool _value) override;
  // Not a way to test logging: neither the tag nor the message reaches the logged message slot.
  void Print(const string& _tag, const string& _message) override;
  void TrackInstall() override;
  void SetInstallTrackingUrl(const string& _url) override;
  void SetSingularEnabled(bool _enabled) override;
  // The registrations by name, from here to SetLoggedMessageEvent, take a target object and method
  // names as text. Since they have no effect, a caller that uses only these receives no events;
  // the delegate versions below are the ones that store handlers.
  void SetStaticEvents(const string& _object, const string& _staticLoadedMethodName,
                       const string& _staticOpenedMethodName,
                       const string& _staticClickedMethodName,
                       const string& _staticClosedMethodName, const string& _staticNoFillMethodName,
                       const string& _staticErrorMethodName,
                       const string& _staticCachedMethodName) override;
  void SetVideoInterstitialEvents(const string& _object,
                                  const string& _videoInterstitialLoadedMethodName,
                                  const string& _videoInterstitialOpenedMethodName,
                                  const string& _videoInterstitialClosedMethodName,
                                  const string& _videoInterstitialCompletedMethodName,
                                  const string& _videoInterstitialClickedMethodName,
                                  const string& _videoInterstitialNoFillMethodName,
                                  const string& _videoInterstitialErrorMethodName,
                                  const string& _videoInterstitialCachedMethodName) override;
  void SetVideoEvents(const string& _object, const string& _videoLoadedMethodName,
                      const string& _videoOpenedMethodName, const string& _videoClosedMethodName,
                      const string& _videoCompletedMethodName,
                      const string& _videoClickedMethodName, const string& _videoNoFillMethodName,
                      const string& _videoErrorMethodName,
                      const string& _videoCachedMethodName) override;
  void SetPlayableEvents(const string& _object, const string& _playableLoadedMethodName,
                         const string& _playableOpenedMethodName,
                         const string& _playableClosedMethodName,
                         const string& _playableCompletedMethodName,
                         const string& _playableClickedMethodName,
                         const string& _playableNoFillMethodName,
                         const string& _playableErrorMethodName,
                         const string& _playableCachedMethodName) override;
  void SetPanelEvents(const string& _object, const string& _panelLoaded, const string& _panelShow,
                      const string& _panelClick, const string& _panelNoFill,
                      const string& _panelError) override;
  // An overload pair with the Callback version below, told apart by the number of arguments: two
  // texts do nothing, one delegate is stored.
  void SetProductionAppIdRequest(const string& _object,
                                 const string& _production_app_id_request) override;
  void SetConversionModelUpdated(const string& _object,
                                 const string& _conversion_model_updated) override;
  void SetLoggedMessageEvent(const string& _object,
                             const string& _logged_message_event_method) override;
  // Callback is the same type as the const EventCallbackDelegate& of the definitions. Every
  // argument has to be given, as there are no defaults, and each call replaces the whole group. To
  // change one handler only, work on its slot directly.
  void SetInterstitialEventCallbacks(Callback _onInterstitialLoadedCallback,
                                     Callback _onInterstitialOpenedCallback,
                                     Callback _onInterstitialClickedCallback,
                                     Callback _onInterstitialClosedCallback,
                                     Callback _onInterstitialNoFillCallback,
                                     Callback _onInterstitialErrorCallback,
                                     Callback _onInterstitialCachedCallback) override;
  // Argument order differs from the method above: clicked is fifth here but third there, and a
  // mix-up compiles without a warning because the types are equal.
  void SetInterstitialVideoEventCallbacks(Callback _onInterstitialVideoLoadedCallback,
                                          Callback _onInterstitialVideoOpenedCallback,
                                          Callback _onInterstitialVideoClosedCallback,
                                          Callback _onInterstitialVideoCompletedCallback,
                                          Callback _onInterstitialVideoClickedCallback,
                                          Callback _onInterstitialVideoNoFillCallback,
                                          Callback _onInterstitialVideoErrorCallback,
                                          Callback _onInterstitialVideoCachedCallback) override;
  // Registering here does not affect the interstitial video handlers, although both groups list
  // the same eight events.
  void SetRewardedVideoEventCallbacks(
      Callback _onRewardedVideoLoadedCallback, Callback _onRewardedVideoOpenedCallback,
      Callback _onRewardedVideoClosedCallback, Callback _onRewardedVideoCompletedCallback,
      Callback _onRewardedVideoClickedCallback, Callback _onRewardedVideoNoFillCallback,
      Callback _onRewardedVideoErrorCallback, Callback _onRewardedVideoCachedCallback) override;
  void SetPlayableEventCallbacks(
      Callback _onPlayableLoadedCallback, Callback _onPlayableOpenedCallback,
      Callback _onPlayableClosedCallback, Callback _onPlayableCompletedCallback,
      Callback _onPlayableClickedCallback, Callback _onPlayableNoFillCallback,
      Callback _onPlayableErrorCallback, Callback _onPlayableCachedCallback) override;
  // Uses show and click where the other groups have opened and clicked, and follows the order of
  // slots 31 to 35.
  void SetPanelEventCallbacks(Callback _onPanelLoadedCallback, Callback _onPanelShowCallback,
                              Callback _onPanelClickCallback, Callback _onPanelNoFillCallback,
                              Callback _onPanelErrorCallback) override;
  // Can be called at any time, before or after Init, as the slot exists from static initialisation
  // on.
  void SetProductionAppIdRequest(Callback _production_app_id_request) override;
  // The handler receives text, as in every slot, not a ConversionModel object.
  void SetConversionModelUpdated(Callback _conversion_model_updated) override;
  // Its counterpart by name is SetLoggedMessageEvent. The two names differ, so unlike the two
  // methods above this is not an overload pair.
  void SetMessageLoggedEventCallback(Callback _onMessageLoggedCallback) override;
};

}  // namespace WimoWORKS::Ads
