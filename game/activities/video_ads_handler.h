#pragma once
// Hides a rewarded-ad button or badge when rewarded ads cannot be offered:
// at creation and each frame its object is deactivated unless the ad
// services are not disabled (state 0) and the applied configuration has
// `rewarded_ads_enabled` set. Once inactive it stays hidden for the scene.

#include "engine/core/object.h"

namespace game {

class VideoAdsHandler : public engine::Component {
 public:
  static bool RewardedAdsOffered();

  void Awake() override { Check(); }
  void Update() override { Check(); }
  const char* TypeName() const override { return "VideoAdsHandler"; }

 private:
  void Check();
};

}  // namespace game
