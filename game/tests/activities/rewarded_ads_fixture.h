#pragma once
// The coin-counter test game with rewarded ads: a scripted ad network adapter
// (id 7) serves a video placement "video_<keyword>" for each keyword the
// fixture names, and the ad services run each frame on a kept object named
// "WimoWORKS" (standing in for the kit's entry object).

#include <initializer_list>
#include <memory>
#include <string>

#include "engine/standins/full_screen_activity/full_screen_activity.h"
#include "game/tests/activities/coin_fixture.h"
#include "kit/ads/ad_service.h"
#include "kit/ads/ad_services.h"
#include "kit/foundation/app_config/app_config.h"
#include "kit/foundation/privacy_settings/privacy_settings.h"
#include "kit/tests/support/kit_ads_fixture.h"
#include "kit/tests/support/scripted_ad_service.h"

namespace game::testing {

// Runs the ad services' frame step, as the kit's entry object does.
class AdServicesDriver : public engine::Component {
 public:
  const char* TypeName() const override { return "AdServicesDriver"; }
  void Update() override { WimoWORKS::AdServices::Update(); }
};

class RewardedAdsTest : public CoinTest {
 protected:
  // The network and its placements; every ad loads in 0.1 s and stays on
  // screen for `on_screen_seconds`. Called from SetUp after CoinTest's.
  void SetUpAds(std::initializer_list<const char*> keywords, double on_screen_seconds) {
    WimoWORKS::testing::ResetAdsAndAnalytics();
    WimoWORKS::PrivacySettings::Reset();
    kit_ = engine::SceneObject::Create("WimoWORKS");
    kit_->AddComponent<AdServicesDriver>();
    engine::DontDestroyOnLoad(kit_);
    auto& s = Settings();
    s.ads_enabled = true;
    s.interstitial_ads_enabled = true;
    s.rewarded_ads_enabled = true;
    s.first_ad_delay = -1;
    s.next_ad_delay = 0;
    adapter = WimoWORKS::AdService::Create<WimoWORKS::testing::ScriptedAdService>(7);
    adapter->default_answer.load_seconds = 0.1;
    adapter->default_answer.on_screen_seconds = on_screen_seconds;
    WimoWORKS::AdServices::unintialized_ad_services.push_back(adapter);
    WimoWORKS::AppConfigAdNetwork network;
    network.ad_network_id = 7;
    network.title = "Scripted";
    network.settings.enabled = true;
    network.settings.allow_no_comp = true;
    WimoWORKS::AppConfig::ad_networks.push_back(network);
    for (const char* keyword : keywords) {
      WimoWORKS::AppConfigAd ad;
      ad.ad_network_id = 7;
      ad.key = std::string("video_") + keyword;
      ad.type = "video";
      ad.priority = 1;
      ad.enabled = true;
      WimoWORKS::AppConfigLocation location;
      location.keyword = keyword;
      location.ad = {ad};
      WimoWORKS::AppConfig::ads.push_back(location);
    }
  }
  // Called from TearDown before CoinTest's.
  void TearDownAds() {
    EXPECT_TRUE(WimoWORKS::SavedData::WaitForPendingSaves(10));
    WimoWORKS::testing::ResetAdsAndAnalytics();
    WimoWORKS::PrivacySettings::Reset();
    adapter.reset();
  }

  WimoWORKS::AppConfigSettings& Settings() {
    if (!WimoWORKS::AppConfig::settings) WimoWORKS::AppConfig::settings.emplace();
    return *WimoWORKS::AppConfig::settings;
  }
  // The configuration in and the first ads loaded.
  void StartAds() {
    WimoWORKS::AdServices::Init();
    WimoWORKS::AppConfig::SetState(WimoWORKS::AppConfig::STATE_LOADED);
    StepSeconds(0.5f);
  }
  // New loads of every ad with the answers scripted now (pending loads end first).
  void ReloadAds() {
    StepSeconds(0.5f);
    for (auto& ad : WimoWORKS::AdServices::unique_ads) {
      ad->SetEmpty();
      ad->attempt = 0;
      ad->preload_timeout = 0;
    }
    StepSeconds(0.5f);
  }
  // Steps until the ad services have left the showing state; false after `seconds`.
  bool StepUntilAdEnds(float seconds = 70) {
    for (float t = 0; t < seconds; t += engine::testing::TestWorld::kDt) {
      Step();
      if (WimoWORKS::AdServices::state() != WimoWORKS::AdServices::STATE_SHOWING_AD &&
          !engine::standins::FullScreenActivity::IsActive())
        return true;
    }
    return false;
  }

  std::shared_ptr<WimoWORKS::testing::ScriptedAdService> adapter;
  engine::SceneObject* kit_ = nullptr;
};

}  // namespace game::testing
