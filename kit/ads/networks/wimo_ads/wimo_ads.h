#pragma once
// The app side of the own ad network: the one way into its native library.
//
// A component on one persistent scene object (the first one made becomes
// `instance`; one made later on another object destroys that object). It
// forwards settings, loads, shows and panel requests to the platform bridge,
// and turns each native callback (a message to one of its receivers, by
// object and receiver name) into a class-wide event carrying a WimoAdsEvent.
// A callback whose event has no handler is dropped.
//
// The bridge is made on first use by `bridge_factory` (a WimoAdsAndroid when
// none is set; tests set one before). Settings need only the bridge; loads,
// shows and panel requests also need Init. The five asynchronous operations
// wait for Init and run inside it, in call order; without Init they never
// run and the getters' futures never complete, so callers must not block
// the main thread on them. Errors of the bridge pass to the caller of the
// synchronous operations (NativeBridgeError).
//
// Operations and receivers: main thread. Event Add and Remove: any thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/static_reset.h"
#include "engine/core/tasks.h"
#include "kit/ads/ad_offset.h"
#include "kit/ads/networks/wimo_ads/handler_list.h"
#include "kit/ads/networks/wimo_ads/i_native_bridge.h"
#include "kit/ads/networks/wimo_ads/wimo_ads_event.h"

namespace engine {
class ComponentRegistry;
}

namespace WimoWORKS::Ads {

class WimoAds : public engine::Component {
 public:
  using Handlers = HandlerList<const WimoAdsEvent&>;

  // Makes the bridge on first use; set before that (tests).
  static inline std::function<std::shared_ptr<INativeBridge>()> bridge_factory;

  // The bridge, made on first use; never replaced.
  static INativeBridge* wimoAds();
  static inline bool is_initialized = false;
  // Completed with true by Init.
  static inline engine::Task<bool> initialization_completion;
  static inline engine::Ref<WimoAds> instance;

  // Never destroyed: adapters held in statics unsubscribe during exit.
  static inline Handlers& OnInterstitialLoaded = *new Handlers();
  static inline Handlers& OnInterstitialOpened = *new Handlers();
  static inline Handlers& OnInterstitialClicked = *new Handlers();
  static inline Handlers& OnInterstitialClosed = *new Handlers();
  static inline Handlers& OnInterstitialNoFill = *new Handlers();
  static inline Handlers& OnInterstitialError = *new Handlers();
  static inline Handlers& OnInterstitialCached = *new Handlers();
  static inline Handlers& OnInterstitialVideoLoaded = *new Handlers();
  static inline Handlers& OnInterstitialVideoOpened = *new Handlers();
  static inline Handlers& OnInterstitialVideoClosed = *new Handlers();
  static inline Handlers& OnInterstitialVideoCompleted = *new Handlers();
  static inline Handlers& OnInterstitialVideoClicked = *new Handlers();
  static inline Handlers& OnInterstitialVideoNoFill = *new Handlers();
  static inline Handlers& OnInterstitialVideoError = *new Handlers();
  static inline Handlers& OnInterstitialVideoCached = *new Handlers();
  static inline Handlers& OnRewardedVideoLoaded = *new Handlers();
  static inline Handlers& OnRewardedVideoOpened = *new Handlers();
  static inline Handlers& OnRewardedVideoClosed = *new Handlers();
  static inline Handlers& OnRewardedVideoCompleted = *new Handlers();
  static inline Handlers& OnRewardedVideoClicked = *new Handlers();
  static inline Handlers& OnRewardedVideoNoFill = *new Handlers();
  static inline Handlers& OnRewardedVideoError = *new Handlers();
  static inline Handlers& OnRewardedVideoCached = *new Handlers();
  static inline Handlers& OnPlayableLoaded = *new Handlers();
  static inline Handlers& OnPlayableOpened = *new Handlers();
  static inline Handlers& OnPlayableClosed = *new Handlers();
  static inline Handlers& OnPlayableCompleted = *new Handlers();
  static inline Handlers& OnPlayableClicked = *new Handlers();
  static inline Handlers& OnPlayableNoFill = *new Handlers();
  static inline Handlers& OnPlayableError = *new Handlers();
  static inline Handlers& OnPlayableCached = *new Handlers();
  static inline Handlers& OnPanelLoaded = *new Handlers();
  static inline Handlers& OnPanelShow = *new Handlers();
  static inline Handlers& OnPanelClick = *new Handlers();
  static inline Handlers& OnPanelNoFill = *new Handlers();
  static inline Handlers& OnPanelError = *new Handlers();
  static inline Handlers& OnConversionModelUpdate = *new Handlers();
  static inline Handlers& OnLoggedNativeMessage = *new Handlers();
  // All 38 events, in id order (36 has none).
  static const std::vector<Handlers*>& Events();

  // Back to the state before first use: no bridge, factory or instance,
  // uninitialised, no waiting operations, no handlers (tests).
  static void Reset();
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);

  void Awake() override;
  const char* TypeName() const override { return "WimoAds"; }

  // Binds the bridge to the native library under this object's name and
  // hands over the callbacks. Throws when there is no instance.
  void InitNativeBridge();
  void Init();
  void SetDebugMode(bool _state);
  void SetCacheIdleTimeout(int _limit);
  void SetCacheFailedTimeout(int _limit);
  void SetCacheHandleTimeout(int _limit);
  void SetConnectionTimeout(int _limit);
  void SetVastUrl(const std::string& _url);
  void InitSharedData(const std::string& _suite_name);
  void SetCacheStaticLimit(int _limit);
  void SetCacheVideoLimit(int _limit);
  void SetCachePanelLimit(int _limit);
  void SetCachedAdsQueueLimit(int _limit);
  void SetAutoCacheStaticState(bool _state);
  void SetAutoCacheVideoState(bool _state);
  void SetAutoCachePanelState(bool _state);
  void SetCachedAdsQueueState(bool _state);
  void InterstitialVideoDuration(int _duration);
  void SetCloseableVideo(bool _state);
  void SetCampaignCappingState(bool _state);
  void SetCreativeCappingState(bool _state);
  void SetGameCappingState(bool _state);
  void SetCampaignInRowCappingState(bool _state);
  void SetCreativeInRowCappingState(bool _state);
  void SetGameInRowCappingState(bool _state);
  void SetCampaignMaxLoadsCappingState(bool _state);
  void SetCreativeMaxLoadsCappingState(bool _state);
  void SetGameMaxLoadsCappingState(bool _state);
  void SetCampaignsCappedByAdType(bool _state);
  void SetCreativeCappedByAdType(bool _state);
  void SetGamesCappedByAdType(bool _state);
  void SetCampaignsInRowLimit(int _limit);
  void SetCreativeInRowLimit(int _limit);
  void SetGameInRowLimit(int _limit);
  void SetCappingPerCampaign(int _limit);
  void SetCappingPerCreative(int _limit);
  void SetCappingPerGame(int _limit);
  void SetInstalledAppTracking(bool _value);
  void Print(const std::string& _tag, const std::string& _message);
  void TrackInstall();
  void SetInstallTrackingUrl(const std::string& _tracking_url);
  void SetSingularEnabled(bool _enabled);
  std::shared_ptr<ConversionModel> GetConversionModel();

  void LoadInterstitial();
  void ShowInterstitial();
  void ShowCachedInterstitial();
  void LoadInterstitialVideo();
  void ShowInterstitialVideo();
  void ShowCachedInterstitialVideo();
  void LoadRewardedVideo();
  void ShowRewardedVideo();
  void ShowCachedRewardedVideo();
  void LoadPlayable();
  void ShowPlayable();
  void ShowCachedPlayable();
  void LoadPanel();
  void ShowPanel(bool _animated);
  void HidePanel(bool _animated);

  static void AddFilter(const std::string& _filter);
  static void RemoveFilter(const std::string& _filter);
  static void SetTargetAdCampaign(const std::string& _campaign_id);
  static engine::Task<std::vector<std::string>> GetFilters();
  static engine::Task<std::string> GetTargetAdCampaign();

  // Receivers of the native library's messages.
  void OnInterstitialLoadedCallback(const std::string& _message);
  void OnInterstitialOpenedCallback(const std::string& _message);
  void OnInterstitialClickedCallback(const std::string& _message);
  void OnInterstitialClosedCallback(const std::string& _message);
  void OnInterstitialNoFillCallback(const std::string& _message);
  void OnInterstitialErrorCallback(const std::string& _message);
  void OnInterstitialCachedCallback(const std::string& _message);
  void OnInterstitialVideoLoadedCallback(const std::string& _message);
  void OnInterstitialVideoOpenedCallback(const std::string& _message);
  void OnInterstitialVideoClosedCallback(const std::string& _message);
  void OnInterstitialVideoCompletedCallback(const std::string& _message);
  void OnInterstitialVideoClickedCallback(const std::string& _message);
  void OnInterstitialVideoNoFillCallback(const std::string& _message);
  void OnInterstitialVideoErrorCallback(const std::string& _message);
  void OnInterstitialVideoCachedCallback(const std::string& _message);
  void OnRewardedVideoLoadedCallback(const std::string& _message);
  void OnRewardedVideoOpenedCallback(const std::string& _message);
  void OnRewardedVideoClosedCallback(const std::string& _message);
  void OnRewardedVideoCompletedCallback(const std::string& _message);
  void OnRewardedVideoClickedCallback(const std::string& _message);
  void OnRewardedVideoNoFillCallback(const std::string& _message);
  void OnRewardedVideoErrorCallback(const std::string& _message);
  void OnRewardedVideoCachedCallback(const std::string& _message);
  void OnPlayableLoadedCallback(const std::string& _message);
  void OnPlayableOpenedCallback(const std::string& _message);
  void OnPlayableClosedCallback(const std::string& _message);
  void OnPlayableCompletedCallback(const std::string& _message);
  void OnPlayableClickedCallback(const std::string& _message);
  void OnPlayableNoFillCallback(const std::string& _message);
  void OnPlayableErrorCallback(const std::string& _message);
  void OnPlayableCachedCallback(const std::string& _message);
  void OnPanelLoadedCallback(const std::string& _message);
  void OnPanelShowCallback(const std::string& _message);
  void OnPanelClickCallback(const std::string& _message);
  void OnPanelNoFillCallback(const std::string& _message);
  void OnPanelErrorCallback(const std::string& _message);
  void OnConversionModelUpdateCallback(const std::string& _message);
  void OnLoggedNativeMessageCallback(const std::string& _message);

 private:
  static void ParseEvent(WimoAdsEvent::EventId _event, const std::string& _message,
                         const Handlers& handlers);
  void SetEventCallbacks();
  // Runs op now when Init has completed, else when it does.
  static void WhenInitialized(std::function<void()> op);
  static bool Ready();
};

// Registers WimoAds and its receivers for scene files and object messages.
void RegisterWimoAdsTypes(engine::ComponentRegistry& registry);

}  // namespace WimoWORKS::Ads
