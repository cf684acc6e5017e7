/*
 * Declares the calls by which the ad facade configures, loads, shows and caps ads without knowing
 * which platform carries them out. Load and show requests return nothing, so their outcome comes
 * back through events, registered either as receiver names on a scene object or as direct
 * callbacks. Both families cover the same kinds of ad, with the same events in the same order. The
 * operations have no default bodies, so a new one must be implemented in each concrete bridge.
 */
#pragma once
// What a platform bridge of the own ad network offers the facade (WimoAds).
// Called on the main thread. A bridge that talks to a native library reports
// a failed native call by throwing WimoWORKS::Ads::NativeBridgeError.

#include <memory>
#include <string>
#include <vector>

#include "kit/ads/ad_offset.h"
#include "kit/ads/networks/wimo_ads/conversion_model.h"
#include "kit/ads/networks/wimo_ads/event_callback_delegate.h"

// Sits in the global namespace, which is why kit types are written with WimoWORKS:: in the
// signatures. Callback is already a const reference, so a bridge that calls it after the setter
// has returned must keep its own copy of the function.
class INativeBridge {
 public:
  using string = std::string;
  using Callback = const EventCallbackDelegate&;

  // Lets an owner delete a bridge through a pointer to this interface, which would otherwise be
  // undefined behaviour.
  virtual ~INativeBridge() = default;

  virtual void InitNativeBridge(const string& _obj_name) = 0;
  virtual void Init() = 0;
  virtual void SetDebugMode(bool _status) = 0;
  virtual void SetCacheIdleTimeout(int _limit) = 0;
  virtual void SetCacheFailedTimeout(int _limit) = 0;
  virtual void SetCacheHandleTimeout(int _limit) = 0;
  virtual void SetConnectionTimeout(int _limit) = 0;
  virtual void SetVastUrl(const string& _url) = 0;
  virtual void InitSharedData(const string& _suite_name) = 0;
  virtual void AddFilter(const string& _filter) = 0;
  virtual void RemoveFilter(const string& _filter) = 0;
  // Returned by value: editing the vector changes the caller's copy alone, so changes have to go
  // through AddFilter and RemoveFilter.
  virtual std::vector<string> GetFilters() = 0;
  virtual void SetTargetAdCampaign(const string& _campaign_id) = 0;
  virtual string GetTargetAdCampaign() = 0;
  // Null when there is no model or its text is not a model.
  virtual std::shared_ptr<WimoWORKS::ConversionModel> GetConversionModel() = 0;
  // Limits and on/off states are separate calls for static, video and panel ads and for the queue
  // of cached ads. The video calls have no argument to tell interstitial videos from rewarded
  // ones.
  virtual void SetCacheStaticLimit(int _limit) = 0;
  virtual void SetCacheVideoLimit(int _limit) = 0;
  virtual void SetCachePanelLimit(int _limit) = 0;
  virtual void SetCachedAdsQueueLimit(int _limit) = 0;
  virtual void SetAutoCacheStaticState(bool _state) = 0;
  virtual void SetAutoCacheVideoState(bool _state) = 0;
  virtual void SetAutoCachePanelState(bool _state) = 0;
  virtual void SetCachedAdsQueueState(bool _state) = 0;
  virtual void LoadInterstitial() = 0;
  virtual void ShowInterstitial() = 0;
  // Showing a cached ad is a request of its own beside the plain show, for each kind except
  // panels. Neither form returns a result, so the caller has to rely on the events registered for
  // that kind.
  virtual void ShowCachedInterstitial() = 0;
  virtual void LoadInterstitialVideo() = 0;
  virtual void ShowInterstitialVideo() = 0;
  virtual void ShowCachedInterstitialVideo() = 0;
  virtual void InterstitialVideoDuration(int _duration) = 0;
  virtual void LoadRewardedVideo() = 0;
  virtual void ShowRewardedVideo() = 0;
  virtual void ShowCachedRewardedVideo() = 0;
  virtual void SetCloseableVideo(bool _state) = 0;
  virtual void LoadPlayable() = 0;
  virtual void ShowPlayable() = 0;
  virtual void ShowCachedPlayable() = 0;
  virtual void LoadPanel() = 0;
  // The offset travels by value, so changing the caller's AdOffset afterwards does not reach the
  // bridge; a new position takes another call.
  virtual void ShowPanel(bool _animated, WimoWORKS::AdOffset _offset) = 0;
  virtual void HidePanel(bool _animated) = 0;
  // The capping switches come in threes, for campaign, creative and game, and each is set by
  // itself: SetGameInRowCappingState(false) says nothing about campaigns or creatives.
  virtual void SetCampaignCappingState(bool _state) = 0;
  virtual void SetCreativeCappingState(bool _state) = 0;
  virtual void SetGameCappingState(bool _state) = 0;
  virtual void SetCampaignInRowCappingState(bool _state) = 0;
  virtual void SetCreativeInRowCappingState(bool _state) = 0;
  virtual void SetGameInRowCappingState(bool _state) = 0;
  virtual void SetCampaignMaxLoadsCappingState(bool _state) = 0;
  virtual void SetCreativeMaxLoadsCappingState(bool _state) = 0;
  virtual void SetGameMaxLoadsCappingState(bool _state) = 0;
  virtual void SetCampaignsCappedByAdType(bool _state) = 0;
  virtual void SetCreativeCappedByAdType(bool _state) = 0;
  virtual void SetGamesCappedByAdType(bool _state) = 0;
  // These pass numbers, not switches. A caller that wants a campaign in-row cap sets the number
  // here and the state with SetCampaignInRowCappingState.
  virtual void SetCampaignsInRowLimit(int _limit) = 0;
  virtual void SetCreativeInRowLimit(int _limit) = 0;
  virtual void SetGameInRowLimit(int _limit) = 0;
  virtual void SetCappingPerCampaign(int _limit) = 0;
  virtual void SetCappingPerCreative(int _limit) = 0;
  virtual void SetCappingPerGame(int _limit) = 0;
  virtual void SetInstalledAppTracking(bool _value) = 0;
  virtual void Print(const string& _tag, const string& _message) = 0;
  virtual void TrackInstall() = 0;
  virtual void SetInstallTrackingUrl(const string& _url) = 0;
  virtual void SetSingularEnabled(bool _enabled) = 0;
  // Receiver names for the native library's messages to the object `_object`.
  virtual void SetStaticEvents(const string& _object, const string& _staticLoadedMethodName,
                               const string& _staticOpenedMethodName,
                               const string& _staticClickedMethodName,
                               const string& _staticClosedMethodName,
                               const string& _staticNoFillMethodName,
                               const string& _staticErrorMethodName,
                               const string& _staticCachedMethodName) = 0;
  // Eight names, with closed, completed, clicked in that order, whereas SetStaticEvents takes
  // seven and puts clicked before closed. All are strings, so a swapped pair compiles and sends
  // messages to the wrong receiver.
  virtual void SetVideoInterstitialEvents(const string& _object,
                                          const string& _videoInterstitialLoadedMethodName,
                                          const string& _videoInterstitialOpenedMethodName,
                                          const string& _videoInterstitialClosedMethodName,
                                          const string& _videoInterstitialCompletedMethodName,
                                          const string& _videoInterstitialClickedMethodName,
                                          const string& _videoInterstitialNoFillMethodName,
                                          const string& _videoInterstitialErrorMethodName,
                                          const string& _videoInterstitialCachedMethodName) = 0;
  // Pairs with SetRewardedVideoEventCallbacks, as interstitial videos have their own setter above.
  virtual void SetVideoEvents(const string& _object, const string& _videoLoadedMethodName,
                              const string& _videoOpenedMethodName,
                              const string& _videoClosedMethodName,
                              const string& _videoCompletedMethodName,
                              const string& _videoClickedMethodName,
                              const string& _videoNoFillMethodName,
                              const string& _videoErrorMethodName,
                              const string& _videoCachedMethodName) = 0;
  virtual void SetPlayableEvents(const string& _object, const string& _playableLoadedMethodName,
                                 const string& _playableOpenedMethodName,
                                 const string& _playableClosedMethodName,
                                 const string& _playableCompletedMethodName,
                                 const string& _playableClickedMethodName,
                                 const string& _playableNoFillMethodName,
                                 const string& _playableErrorMethodName,
                                 const string& _playableCachedMethodName) = 0;
  // Panels have five events and none for closing, so code that waits for a panel to disappear gets
  // no signal from here.
  virtual void SetPanelEvents(const string& _object, const string& _panelLoaded,
                              const string& _panelShow, const string& _panelClick,
                              const string& _panelNoFill, const string& _panelError) = 0;
  // Shares its name with a callback form further down; the number of arguments picks between them.
  // A concrete bridge has to override both, even if its native side uses one. The same holds for
  // SetConversionModelUpdated.
  virtual void SetProductionAppIdRequest(const string& _object,
                                         const string& _production_app_id_request) = 0;
  virtual void SetConversionModelUpdated(const string& _object,
                                         const string& _conversion_model_updated) = 0;
  virtual void SetLoggedMessageEvent(const string& _object,
                                     const string& _logged_message_event_method) = 0;
  // Callback forms, for a native side that calls functions directly.
  virtual void SetInterstitialEventCallbacks(Callback _onInterstitialLoadedCallback,
                                             Callback _onInterstitialOpenedCallback,
                                             Callback _onInterstitialClickedCallback,
                                             Callback _onInterstitialClosedCallback,
                                             Callback _onInterstitialNoFillCallback,
                                             Callback _onInterstitialErrorCallback,
                                             Callback _onInterstitialCachedCallback) = 0;
  virtual void SetInterstitialVideoEventCallbacks(
      Callback _onInterstitialVideoLoadedCallback, Callback _onInterstitialVideoOpenedCallback,
      Callback _onInterstitialVideoClosedCallback, Callback _onInterstitialVideoCompletedCallback,
      Callback _onInterstitialVideoClickedCallback, Callback _onInterstitialVideoNoFillCallback,
      Callback _onInterstitialVideoErrorCallback, Callback _onInterstitialVideoCachedCallback) = 0;
  // Closed and completed have the same type and stand side by side; swapping them would report a
  // dismissed video as a finished one.
  virtual void SetRewardedVideoEventCallbacks(
      Callback _onRewardedVideoLoadedCallback, Callback _onRewardedVideoOpenedCallback,
      Callback _onRewardedVideoClosedCallback, Callback _onRewardedVideoCompletedCallback,
      Callback _onRewardedVideoClickedCallback, Callback _onRewardedVideoNoFillCallback,
      Callback _onRewardedVideoErrorCallback, Callback _onRewardedVideoCachedCallback) = 0;
  virtual void SetPlayableEventCallbacks(
      Callback _onPlayableLoadedCallback, Callback _onPlayableOpenedCallback,
      Callback _onPlayableClosedCallback, Callback _onPlayableCompletedCallback,
      Callback _onPlayableClickedCallback, Callback _onPlayableNoFillCallback,
      Callback _onPlayableErrorCallback, Callback _onPlayableCachedCallback) = 0;
  // An empty EventCallbackDelegate is accepted by the type here and in the other callback forms,
  // and calling one throws std::bad_function_call, so a bridge has to test it before the call.
  virtual void SetPanelEventCallbacks(Callback _onPanelLoadedCallback,
                                      Callback _onPanelShowCallback, Callback _onPanelClickCallback,
                                      Callback _onPanelNoFillCallback,
                                      Callback _onPanelErrorCallback) = 0;
  virtual void SetProductionAppIdRequest(Callback _production_app_id_request) = 0;
  virtual void SetConversionModelUpdated(Callback _conversion_model_updated) = 0;
  // Counterpart of SetLoggedMessageEvent. The two names differ, so unlike the two setters above
  // this is no overload.
  virtual void SetMessageLoggedEventCallback(Callback _onMessageLoggedCallback) = 0;
};
