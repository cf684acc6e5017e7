#pragma once
// The ironSource mediation adapter (ad network 7): passes the privacy flags
// and a user segment to the SDK, starts it with the configured app key and,
// once the SDK reports success, drives one wrapper per format (interstitial,
// rewarded video, banner). Without an installed SDK or an app key it stays
// disabled. Main thread.

#include <memory>
#include <string>

#include "engine/core/event.h"
#include "kit/ads/ad_service.h"
#include "kit/ads/networks/ironsource/banner_ad.h"
#include "kit/ads/networks/ironsource/interstitial_ad.h"
#include "kit/ads/networks/ironsource/rewarded_ad.h"

namespace WimoWORKS {

class IronSourceWrapper : public AdService {
 public:
  // The banner unit of every user; a build setting.
  static const char* const kBannerAdUnitKey;

  IronSourceWrapper();
  ~IronSourceWrapper() override;

  // Creates the adapter and appends it to the mediator's adapters to start;
  // returns it.
  static std::shared_ptr<IronSourceWrapper> RegisterAdService();
  // Enters the adapter's class into ClassLookup.
  static void RegisterClasses();

  void SetData(const AppConfigAdNetwork& network) override;
  void Init() override;
  bool LoadAd(const std::shared_ptr<AdData>& ad, const AdPreferences& prefs) override;
  void HideBannerAd() override;
  bool ShowAd(const std::shared_ptr<AdData>& ad) override;

  void TrackWimopulseAdLoadEvent(const AdData* ad, const std::string& loadFailReason);

  // The app key as the log shows it: all but the last four characters as "*".
  static std::string MaskedKey(const std::string& key);

  std::string appKey;
  std::string interstitalAdUnitKey;
  std::string rewardedAdUnitKey;
  std::string bannerAdUnitKey;
  std::shared_ptr<IronSourceMediation::BannerAd> bannerAd;
  std::shared_ptr<IronSourceMediation::InterstitialAd> interstitialAd;
  std::shared_ptr<IronSourceMediation::RewardedAd> rewardedVideoAd;

 private:
  void SetPrivacyMetaData();
  void UpdateUserSegment();
  void SdkInitializationCompletedEvent();
  void SdkInitializationFailedEvent(const engine::sdk::ironsource::Error& error);
  void Unsubscribe();

  std::shared_ptr<engine::sdk::ironsource::IronSourceSdk> sdk_;
  engine::EventHandle init_success_handle_ = 0;
  engine::EventHandle init_failed_handle_ = 0;
};

}  // namespace WimoWORKS
