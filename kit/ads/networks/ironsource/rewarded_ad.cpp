/*
 * Adds the reward to the shared full-screen flow: BeforeShow clears completed, the reward event
 * sets it, and the close handler reads it as the result of the show.
 */
#include "kit/ads/networks/ironsource/rewarded_ad.h"

#include "kit/foundation/diagnostics/sdk_debug.h"

namespace WimoWORKS::IronSourceMediation {

namespace is = engine::sdk::ironsource;

RewardedAd::RewardedAd(std::string ad_unit_id, IronSourceWrapper* ad_service,
                       std::shared_ptr<is::IronSourceSdk> sdk)
    : FullScreenAd(std::move(ad_unit_id), ad_service, std::move(sdk), AdData::TYPE_VIDEO,
                   "IronSource Mediation: Rewarded video Event ",
                   "IronSource Mediation: Rewarded ad is no longer available!") {}

RewardedAd::~RewardedAd() {
  // The reward handler is not among the removers of the base class, so it is removed here, before
  // the base destructor runs.
  if (rewarded_unit_ && rewarded_handle_) rewarded_unit_->OnAdRewarded.Remove(rewarded_handle_);
}

void RewardedAd::Start() {
  AdImplementation::Start();
  rewarded_unit_ = sdk_->CreateRewardedAdUnit(adUnitId);
  // The base class shares ownership of the same unit and subscribes the common events to it.
  Attach(rewarded_unit_);
  if (rewarded_unit_)
    rewarded_handle_ = rewarded_unit_->OnAdRewarded.Add(
        [this](const is::AdInfo& i, const is::Reward& r) { OnRewarded(i, r); });
}

void RewardedAd::OnRewarded(const is::AdInfo& info, const is::Reward&) {
  Log("OnRewarded", info.ToString());
  completed = true;
}

}  // namespace WimoWORKS::IronSourceMediation
