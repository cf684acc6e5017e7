/*
 * Supplies the interstitial's type and log texts to the shared full-screen flow and creates its
 * unit in Start, not in the constructor, so nothing can be loaded or shown before Start.
 */
#include "kit/ads/networks/ironsource/interstitial_ad.h"

namespace WimoWORKS::IronSourceMediation {

InterstitialAd::InterstitialAd(std::string ad_unit_id, IronSourceWrapper* ad_service,
                               std::shared_ptr<engine::sdk::ironsource::IronSourceSdk> sdk)
    : FullScreenAd(std::move(ad_unit_id), ad_service, std::move(sdk), AdData::TYPE_INTERSTITIAL,
                   "IronSource Mediation: Interstitial ad event ",
                   "IronSource Mediation: Interstitial ad is no longer available!") {}

void InterstitialAd::Start() {
  AdImplementation::Start();
  Attach(sdk_->CreateInterstitialAdUnit(adUnitId));
}

}  // namespace WimoWORKS::IronSourceMediation
