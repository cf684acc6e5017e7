#include "kit/ads/ad_services.h"

#include <gtest/gtest.h>

#include <vector>

#include "kit/ads/ad_location.h"
#include "kit/foundation/app_config/app_config.h"
#include "kit/foundation/privacy_settings/privacy_settings.h"
#include "kit/tests/support/kit_ads_fixture.h"

namespace {

using WimoWORKS::AdLocation;
using WimoWORKS::AdServices;
using WimoWORKS::AppConfig;
using WimoWORKS::PrivacySettings;

class AdServicesTest : public WimoWORKS::testing::KitAdsTest {
 protected:
  void SetUp() override {
    KitAdsTest::SetUp();
    PrivacySettings::Reset();
  }
  void TearDown() override {
    PrivacySettings::Reset();
    KitAdsTest::TearDown();
  }
  void Tick(int frames) {
    for (int i = 0; i < frames; ++i) {
      Step();
      AdServices::Update();
    }
  }
};

TEST_F(AdServicesTest, InitWaitsForTheConfigurationAndStateChangesAreRaisedOnce) {
  std::vector<int> changes;
  engine::Subscription changed =
      AdServices::OnStateChange.Subscribe([&](int s) { changes.push_back(s); });
  AdServices::forced_ad_timer = 12;
  AdServices::Init();
  AdServices::Init();
  EXPECT_EQ(AdServices::forced_ad_timer, 0);
  EXPECT_EQ(AdServices::next_ad_delay, 90);
  Tick(3);
  EXPECT_EQ(AdServices::state(), AdServices::STATE_LOADING_CONFIG);
  AppConfig::SetState(AppConfig::STATE_LOADED);
  Tick(1);
  EXPECT_EQ(changes, (std::vector<int>{1, 3}));
  EXPECT_FALSE(AdServices::CanShowAd(AdLocation::KEYWORD_BETWEEN_SCENES));
  bool called = false;
  EXPECT_FALSE(AdServices::ShowAd(AdLocation::KEYWORD_START, [&](bool) { called = true; }));
  EXPECT_FALSE(called);
}

TEST_F(AdServicesTest, WaitingForPrivacyNeedsTheAnswersAndNoLock) {
  AdServices::SetState(AdServices::STATE_WAITING_FOR_PRIVACY);
  AdServices::Init();
  EXPECT_EQ(AdServices::state(), AdServices::STATE_WAITING_FOR_PRIVACY);
  AppConfig::SetState(AppConfig::STATE_LOADED);
  PrivacySettings::is_privacy_settings_collected = true;
  PrivacySettings::is_privacy_init_locked = true;
  Tick(2);
  EXPECT_EQ(AdServices::state(), AdServices::STATE_WAITING_FOR_PRIVACY);
  PrivacySettings::is_privacy_init_locked = false;
  Tick(1);
  EXPECT_EQ(AdServices::state(), AdServices::STATE_ENABLED);
}

TEST_F(AdServicesTest, AShowStuckForSixtySecondsEndsAsNotCompleted) {
  AdServices::ad_completed = true;
  AdServices::SetState(AdServices::STATE_SHOWING_AD);
  Tick(59 * 60);
  EXPECT_EQ(AdServices::state(), AdServices::STATE_SHOWING_AD);
  Tick(61);
  EXPECT_EQ(AdServices::state(), AdServices::STATE_ENABLED);
  EXPECT_FALSE(AdServices::ad_completed);
}

}  // namespace
