#pragma once
// The Kidoz adapter (ad network 4): starts the SDK with the developer id and
// token of the user's age class and serves one interstitial and one rewarded
// video at a time. No privacy flag reaches this SDK; only the choice of keys
// depends on the age flag. Without keys or an installed SDK it stays
// disabled and asks the SDK for nothing.
//
// Main thread. The SDK's impression events may come on another thread; they
// are handed to the main-thread executor and take effect a frame later.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/sdk/kidoz/kidoz_sdk.h"
#include "kit/ads/ad_service.h"

namespace WimoWORKS {

class KidozWrapper : public AdService {
 public:
  KidozWrapper();
  ~KidozWrapper() override;

  // Creates the adapter and appends it to the mediator's adapters to start;
  // returns it.
  static std::shared_ptr<KidozWrapper> RegisterAdService();
  // Names this adapter and its SDK (present while installed) for the self-tests.
  static void RegisterClasses();

  void SetData(const AppConfigAdNetwork& network) override;
  void Init() override;
  bool LoadAd(const std::shared_ptr<AdData>& ad, const AdPreferences& prefs) override;
  bool ShowAd(const std::shared_ptr<AdData>& ad) override;

  std::optional<ImpressionData> GetImpressionData(const std::string& ad_type) const;
  void TrackWimopulseAdLoadEvent(const AdData* ad, const std::string& loadFailReason);

  bool completed = false;
  std::string dev_id;
  std::string token;
  std::shared_ptr<AdData> lastInterstitialLoad;
  std::shared_ptr<AdData> lastRewardedLoad;

 private:
  void Subscribe();
  void Unsubscribe();
  // Runs `fn` on the main thread in a later frame while this adapter lives.
  void OnMainThread(std::function<void(KidozWrapper&)> fn);

  void OnInterstitialLoaded(const std::string& value);
  void OnInterstitialFailedToLoad(const std::string& value);
  void OnInterstitialFailedToShow(const std::string& value);
  void OnInterstitialImpression(const std::string& value);
  void OnInterstitialShown(const std::string& value);
  void InterstitialClosed(const std::string& value);
  void OnRewardedVideoLoaded(const std::string& value);
  void OnRewardedVideoFailedToLoad(const std::string& value);
  void OnRewardedVideoShown(const std::string& value);
  void OnRewardedVideoFailedToShow(const std::string& value);
  void OnRewardedVideoImpression(const std::string& value);
  void OnRewardedReceived(const std::string& value);
  void OnRewardedVideoClosed(const std::string& value);

  std::shared_ptr<engine::sdk::kidoz::KidozSdk> sdk_;
  std::vector<std::function<void()>> unsubscribe_;
  // Expires with the adapter, so work handed to the main thread can tell.
  std::shared_ptr<KidozWrapper*> alive_ = std::make_shared<KidozWrapper*>(this);
};

}  // namespace WimoWORKS
