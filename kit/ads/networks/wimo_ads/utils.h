/*
 * Holds the fixed strings that tie the ad facade to its native library: the scene object's default
 * name, Java class names and the names of the methods that receive the library's messages. The
 * event setters of INativeBridge take an object name followed by receiver names of this sort. The
 * compiler cannot check a string against a method, so renaming a receiver means changing its
 * string here too.
 */
#pragma once
// Names shared by the own ad network's bridges, facade and native library.

#include "engine/java/java_host_activity.h"

namespace WimoWORKS::Ads {

// Needs no instance. The constants point to string literals, which last as long as the program, so
// the pointers can be kept without copying the text.
class Utils {
 public:
  // The default name of the facade's scene object.
  static constexpr const char* WIMO_ADS_OBJECT_NAME = "WimoWORKS";
  static constexpr const char* METHOD_NAME_PRODUCTION_APP_ID_REQUEST = "RequestProductionAppId";
  // The receiver's name says Update while the bridge setter is called SetConversionModelUpdated;
  // the string has to follow the receiver.
  static constexpr const char* METHOD_NAME_CONVERSION_MODEL_UPDATE =
      "OnConversionModelUpdateCallback";
  static constexpr const char* METHOD_NAME_LOGGED_MESSAGE_EVENT = "OnLoggedNativeMessageCallback";
  // The Java class of the native ad library.
  static constexpr const char* ANDROID_NATIVE_BRIDGE_CLASS = "com.wimoworks.vexa.VexaBridge";
  // The engine's host activity; its static "currentActivity" is the running activity.
  static constexpr const char* VEXA_ACTIVITY_CLASS = engine::JavaHostActivity::kClassName;

  // The facade's receiver names, per kind in the library's order.
  static constexpr const char* METHOD_NAME_EVENT_INTERSTITIAL_LOADED =
      "OnInterstitialLoadedCallback";
  static constexpr const char* METHOD_NAME_EVENT_INTERSTITIAL_OPENED =
      "OnInterstitialOpenedCallback";
  // Clicked comes before closed here, as in SetStaticEvents; the video and playable groups below
  // have closed, completed, clicked.
  static constexpr const char* METHOD_NAME_EVENT_INTERSTITIAL_CLICKED =
      "OnInterstitialClickedCallback";
  static constexpr const char* METHOD_NAME_EVENT_INTERSTITIAL_CLOSED =
      "OnInterstitialClosedCallback";
  static constexpr const char* METHOD_NAME_EVENT_INTERSTITIAL_NO_FILL =
      "OnInterstitialNoFillCallback";
  static constexpr const char* METHOD_NAME_EVENT_INTERSTITIAL_ERROR = "OnInterstitialErrorCallback";
  static constexpr const char* METHOD_NAME_EVENT_INTERSTITIAL_CACHED =
      "OnInterstitialCachedCallback";
  static constexpr const char* METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_LOADED =
      "OnInterstitialVideoLoadedCallback";
  static constexpr const char* METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_OPENED =
      "OnInterstitialVideoOpenedCallback";
  static constexpr const char* METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_CLOSED =
      "OnInterstitialVideoClosedCallback";
  // Completed exists for videos and playables, not for plain interstitials or panels.
  static constexpr const char* METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_COMPLETED =
      "OnInterstitialVideoCompletedCallback";
  static constexpr const char* METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_CLICKED =
      "OnInterstitialVideoClickedCallback";
  static constexpr const char* METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_NO_FILL =
      "OnInterstitialVideoNoFillCallback";
  static constexpr const char* METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_ERROR =
      "OnInterstitialVideoErrorCallback";
  static constexpr const char* METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_CACHED =
      "OnInterstitialVideoCachedCallback";
  // The kind is part of each name, so interstitial and rewarded videos reach different receivers
  // and the message text need not tell them apart.
  static constexpr const char* METHOD_NAME_EVENT_REWARDED_VIDEO_LOADED =
      "OnRewardedVideoLoadedCallback";
  static constexpr const char* METHOD_NAME_EVENT_REWARDED_VIDEO_OPENED =
      "OnRewardedVideoOpenedCallback";
  static constexpr const char* METHOD_NAME_EVENT_REWARDED_VIDEO_CLOSED =
      "OnRewardedVideoClosedCallback";
  static constexpr const char* METHOD_NAME_EVENT_REWARDED_VIDEO_COMPLETED =
      "OnRewardedVideoCompletedCallback";
  static constexpr const char* METHOD_NAME_EVENT_REWARDED_VIDEO_CLICKED =
      "OnRewardedVideoClickedCallback";
  static constexpr const char* METHOD_NAME_EVENT_REWARDED_VIDEO_NO_FILL =
      "OnRewardedVideoNoFillCallback";
  static constexpr const char* METHOD_NAME_EVENT_REWARDED_VIDEO_ERROR =
      "OnRewardedVideoErrorCallback";
  static constexpr const char* METHOD_NAME_EVENT_REWARDED_VIDEO_CACHED =
      "OnRewardedVideoCachedCallback";
  // The same eight events as for videos, in the order SetPlayableEvents takes them.
  static constexpr const char* METHOD_NAME_EVENT_PLAYABLE_LOADED = "OnPlayableLoadedCallback";
  static constexpr const char* METHOD_NAME_EVENT_PLAYABLE_OPENED = "OnPlayableOpenedCallback";
  static constexpr const char* METHOD_NAME_EVENT_PLAYABLE_CLOSED = "OnPlayableClosedCallback";
  static constexpr const char* METHOD_NAME_EVENT_PLAYABLE_COMPLETED = "OnPlayableCompletedCallback";
  static constexpr const char* METHOD_NAME_EVENT_PLAYABLE_CLICKED = "OnPlayableClickedCallback";
  static constexpr const char* METHOD_NAME_EVENT_PLAYABLE_NO_FILL = "OnPlayableNoFillCallback";
  static constexpr const char* METHOD_NAME_EVENT_PLAYABLE_ERROR = "OnPlayableErrorCallback";
  static constexpr const char* METHOD_NAME_EVENT_PLAYABLE_CACHED = "OnPlayableCachedCallback";
  // Five names in the order of SetPanelEvents. They say Show and Click where the other groups say
  // Opened and Clicked, so a search for "Clicked" misses the panel receiver.
  static constexpr const char* METHOD_NAME_EVENT_PANEL_LOADED = "OnPanelLoadedCallback";
  static constexpr const char* METHOD_NAME_EVENT_PANEL_SHOW = "OnPanelShowCallback";
  static constexpr const char* METHOD_NAME_EVENT_PANEL_CLICK = "OnPanelClickCallback";
  static constexpr const char* METHOD_NAME_EVENT_PANEL_NO_FILL = "OnPanelNoFillCallback";
  static constexpr const char* METHOD_NAME_EVENT_PANEL_ERROR = "OnPanelErrorCallback";
};

}  // namespace WimoWORKS::Ads
