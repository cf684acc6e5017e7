#pragma once
// The rewarded video wrapper (ad type "video"): a show counts as completed
// when the SDK granted the reward during it. Main thread.

#include "kit/ads/networks/ironsource/full_screen_ad.h"

namespace WimoWORKS::IronSourceMediation {

class RewardedAd : public FullScreenAd {
 public:
  RewardedAd(std::string ad_unit_id, IronSourceWrapper* ad_service,
             std::shared_ptr<engine::sdk::ironsource::IronSourceSdk> sdk);
  ~RewardedAd() override;
  void Start() override;

  bool completed = false;

 protected:
  void BeforeShow() override { completed = false; }
  bool ShowCompleted() const override { return completed; }
  bool LoadReportFirst() const override { return false; }

 private:
  void OnRewarded(const engine::sdk::ironsource::AdInfo& info,
                  const engine::sdk::ironsource::Reward& reward);
  std::shared_ptr<engine::sdk::ironsource::RewardedAdUnit> rewarded_unit_;
  engine::EventHandle rewarded_handle_ = 0;
};

}  // namespace WimoWORKS::IronSourceMediation
