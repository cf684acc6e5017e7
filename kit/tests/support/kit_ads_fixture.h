#pragma once
// A fresh world with the ad and analytics statics back at their start-up
// state before and after each test, and the saved data read from the test's
// own folder; its writes have ended when the test ends.

#include <gtest/gtest.h>

#include "engine/standins/full_screen_activity/full_screen_activity.h"
#include "engine/testing/test_world.h"
#include "kit/ads/ad_service.h"
#include "kit/ads/ad_services.h"
#include "kit/analytics/analytics_helper.h"
#include "kit/foundation/tools/wimo_pulse_listener.h"
#include "kit/foundation/app_config/app_config.h"
#include "kit/foundation/saved_data/saved_data.h"

namespace WimoWORKS::testing {

inline void ResetAdsAndAnalytics() {
  engine::standins::FullScreenActivity::Reset();
  AdServices::Reset();
  AdService::Reset();
  AnalyticsHelper::Reset();
  WimoPulseListener::Reset();
  AppConfig::Reset();
}

class KitAdsTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ResetAdsAndAnalytics();
    SavedData::Init(true);
  }
  void TearDown() override {
    // Writes of the saved data must end before the test's folder goes.
    EXPECT_TRUE(SavedData::WaitForPendingSaves(10));
    ResetAdsAndAnalytics();
    EngineTest::TearDown();
  }
  // Applied settings (a configuration without any other content).
  AppConfigSettings& Settings() {
    if (!AppConfig::settings) AppConfig::settings.emplace();
    return *AppConfig::settings;
  }
};

}  // namespace WimoWORKS::testing
