#pragma once
// The Kidoz children's ad SDK as the kit calls it: start-up with the
// publisher's developer id and token, one interstitial and one rewarded video
// at a time, and its events, each carrying one text value.
//
// The executable or a test installs an SDK in the slot below; an empty slot
// means the app has no Kidoz SDK. Calls and every event but the two impression
// events are main-thread only. OnInterstitialImpression and
// OnRewardedImpression may be raised on any thread: their handlers must hand
// their work to the main thread themselves.

#include <memory>
#include <string>

#include "engine/core/event.h"
#include "engine/sdk/shared_event.h"

namespace engine::sdk::kidoz {

class KidozSdk {
 public:
  virtual ~KidozSdk() = default;

  virtual void Init(const std::string& developer_id, const std::string& token) = 0;
  virtual void LoadInterstitialAd() = 0;
  virtual void LoadRewardedAd() = 0;
  virtual bool GetIsInterstitialLoaded() = 0;
  virtual bool GetIsRewardedLoaded() = 0;
  virtual void ShowInterstitial() = 0;
  virtual void ShowRewarded() = 0;

  using TextEvent = Event<const std::string&>;
  TextEvent OnInterstitialLoaded;
  TextEvent OnInterstitialFailedToLoad;
  TextEvent OnInterstitialFailedToShow;
  SharedEvent<const std::string&> OnInterstitialImpression;  // any thread
  TextEvent OnInterstitialShown;
  TextEvent OnInterstitialClosed;
  TextEvent OnRewardedLoaded;
  TextEvent OnRewardedFailedToLoad;
  TextEvent OnRewardedShown;
  TextEvent OnRewardedFailedToShow;
  SharedEvent<const std::string&> OnRewardedImpression;  // any thread
  TextEvent OnRewardedReceived;
  TextEvent OnRewardedClosed;

  // The installed SDK; null when none is installed.
  static std::shared_ptr<KidozSdk> Installed();
  // Installs an SDK; null empties the slot. Main thread, before the kit starts.
  static void Install(std::shared_ptr<KidozSdk> sdk);
  // Empties the slot (tests).
  static void Reset() { Install(nullptr); }
};

}  // namespace engine::sdk::kidoz
