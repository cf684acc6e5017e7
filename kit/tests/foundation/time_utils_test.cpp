/*
 * Checks how long frame times are cut down, first on the pure capping function and then through
 * stepped engine frames. One reading is held to the engine's maximum delta, the other to the cap
 * in AppConfig::settings or to 5 seconds.
 */
#include "kit/foundation/time_utils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/time.h"
#include "engine/testing/test_world.h"
#include "kit/foundation/app_config/app_config.h"

namespace {

using WimoWORKS::AppConfig;
using WimoWORKS::TimeUtils;

// The smallest positive float, expected for zero and negative deltas so that the result stays
// above zero.
constexpr float kSmallest = std::numeric_limits<float>::denorm_min();

TEST(TimeUtilsTest, UnscaledDeltaTimeCapFallsBackToFiveForUnusableRemoteValues) {
  const double nan = std::nan("");
  struct Case {
    float dt;
    std::optional<double> cap;
    float expected;
  };
  // A cap counts when it is above zero; absent, 0, -1 and NaN fall back to 5. The 5 is no upper
  // limit, since a cap of 20 is honoured.
  const Case cases[] = {
      {0.016f, std::nullopt, 0.016f},
      {30.0f, std::nullopt, 5.0f},
      {30.0f, 2.0, 2.0f},
      {1.0f, 2.0, 1.0f},
      {30.0f, 0.0, 5.0f},
      {30.0f, -1.0, 5.0f},
      {30.0f, nan, 5.0f},
      {30.0f, 20.0, 20.0f},
      {0.0f, std::nullopt, kSmallest},
      {-1.0f, 3.0, kSmallest},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dt);
    EXPECT_EQ(TimeUtils::CapUnscaledDeltaTime(c.dt, c.cap), c.expected);
  }
}

class TimeUtilsFrameTest : public engine::testing::EngineTest {};

TEST_F(TimeUtilsFrameTest, CappedDeltaIsPositiveAndAtMostTheEngineMaximum) {
  engine::Time::SetMaximumDeltaTime(0.25f);
  Step(1, 0.0f);
  EXPECT_GT(TimeUtils::capped_unscaled_delta_time(), 0.0f);
  Step(1, 0.1f);
  EXPECT_FLOAT_EQ(TimeUtils::capped_unscaled_delta_time(), 0.1f);
  Step(1, 12.0f);  // a long stall
  EXPECT_FLOAT_EQ(TimeUtils::capped_unscaled_delta_time(), 0.25f);
  EXPECT_FLOAT_EQ(TimeUtils::unscaled_delta_time(), 5.0f);
}

TEST_F(TimeUtilsFrameTest, UnscaledDeltaFollowsTheAppliedConfigurationCap) {
  // The settings are optional and must exist before a member is set.
  AppConfig::settings.emplace();
  AppConfig::settings->unscaled_delta_time_cap = 3.0f;
  Step(1, 12.0f);
  EXPECT_FLOAT_EQ(TimeUtils::unscaled_delta_time(), 3.0f);
  AppConfig::settings->unscaled_delta_time_cap = 0.0f;
  // No frame is stepped in between, so the cap is read at the time of the call.
  EXPECT_FLOAT_EQ(TimeUtils::unscaled_delta_time(), 5.0f);
}

}  // namespace
