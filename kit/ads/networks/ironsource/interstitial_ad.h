#pragma once
// The interstitial wrapper (ad type "interstitial"). Main thread.

#include "kit/ads/networks/ironsource/full_screen_ad.h"

namespace WimoWORKS::IronSourceMediation {

class InterstitialAd : public FullScreenAd {
 public:
  InterstitialAd(std::string ad_unit_id, IronSourceWrapper* ad_service,
                 std::shared_ptr<engine::sdk::ironsource::IronSourceSdk> sdk);
  void Start() override;
};

}  // namespace WimoWORKS::IronSourceMediation
