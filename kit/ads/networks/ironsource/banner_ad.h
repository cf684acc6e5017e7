#pragma once
// The banner wrapper (ad type "banner"): every load replaces the SDK's banner
// unit with a new one built from the load preferences; a show never arms the
// impression report. Main thread.

#include <functional>
#include <memory>
#include <vector>

#include "kit/ads/networks/ironsource/ad_implementation.h"

namespace WimoWORKS::IronSourceMediation {

class BannerAd : public AdImplementation {
 public:
  BannerAd(std::string ad_unit_id, IronSourceWrapper* ad_service,
           std::shared_ptr<engine::sdk::ironsource::IronSourceSdk> sdk);
  ~BannerAd() override;

  bool LoadAd(const std::shared_ptr<AdData>& ad, const AdPreferences& prefs) override;
  bool ShowAd(const std::shared_ptr<AdData>& ad) override;
  void Hide();

  static engine::sdk::ironsource::BannerAdConfig BuildBannerAdConfig(const AdData& ad,
                                                                     const AdPreferences& prefs);

  std::shared_ptr<engine::sdk::ironsource::BannerAdUnit> adUnit;

 private:
  void Unsubscribe();
  std::vector<std::function<void()>> unsubscribe_;
};

}  // namespace WimoWORKS::IronSourceMediation
