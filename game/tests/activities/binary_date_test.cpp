// The stored date text: local times in zones with and without daylight
// saving, plain ticks and text that is not a date.

#include "game/activities/binary_date.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/time.h"

namespace {

using game::BinaryDate;

constexpr int64_t kMinuteMs = 60000;
constexpr int64_t k2024 = 1704067200000;  // 2024-01-01T00:00:00Z

// One hour ahead of UTC until `change_ms`, on UTC after it: the local hour
// before the change is repeated.
class FallBackZone : public engine::TimeZone {
 public:
  explicit FallBackZone(int64_t change_ms) : change_ms_(change_ms) {}
  int OffsetMinutesAt(int64_t utc_ms) const override { return utc_ms < change_ms_ ? 60 : 0; }

 private:
  int64_t change_ms_;
};

class BinaryDateTest : public ::testing::Test {
 protected:
  void TearDown() override {
    engine::Time::SetTimeZone(nullptr);
    engine::Time::SetTimeZoneOffsetMinutes(0);
  }
  static int64_t UtcTicks(int64_t utc_ms) {
    return utc_ms * BinaryDate::kTicksPerMillisecond + BinaryDate::kUnixEpochTicks;
  }
};

TEST_F(BinaryDateTest, LocalTimesRoundTripThroughTheirText) {
  struct Case {
    int offset_minutes;
    int64_t utc_ms;
    const char* text;  // empty: not checked
  };
  const Case cases[] = {
      {0, k2024, "-8584975396854775808"},
      {120, k2024, "-8584975396854775808"},  // the UTC ticks are stored
      {-300, k2024 + 90 * kMinuteMs + 7, ""},
      {0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset_minutes);
    engine::Time::SetTimeZoneOffsetMinutes(c.offset_minutes);
    const std::string text = BinaryDate::LocalTimeText(c.utc_ms);
    if (*c.text) {
      EXPECT_EQ(text, c.text);
    }
    const auto local = BinaryDate::LocalTicksOf(text);
    ASSERT_TRUE(local.has_value());
    EXPECT_EQ(*local, UtcTicks(c.utc_ms) + c.offset_minutes * BinaryDate::kTicksPerMinute);
  }
}

TEST_F(BinaryDateTest, ATimeInTheRepeatedHourIsMarkedAndReadsBackToTheSameInstant) {
  const int64_t change = k2024 + 6 * 60 * kMinuteMs;
  engine::Time::SetTimeZone(std::make_shared<FallBackZone>(change));
  for (int64_t at : {change - 30 * kMinuteMs, change + 30 * kMinuteMs}) {
    const std::string text = BinaryDate::LocalTimeText(at);
    const uint64_t bits = static_cast<uint64_t>(std::stoll(text));
    EXPECT_TRUE(bits >> 63);
    EXPECT_TRUE((bits >> 62) & 1);
    EXPECT_EQ(*BinaryDate::LocalTicksOf(text),
              UtcTicks(at) + (at < change ? 60 : 0) * BinaryDate::kTicksPerMinute);
  }
  // Two hours later the local time is not repeated.
  const uint64_t later =
      static_cast<uint64_t>(std::stoll(BinaryDate::LocalTimeText(change + 120 * kMinuteMs)));
  EXPECT_FALSE((later >> 62) & 1);
}

TEST_F(BinaryDateTest, PlainTicksReadAsTheyAreAndGarbageReadsAsNothing) {
  EXPECT_EQ(BinaryDate::LocalTicksOf("0"), 0);
  EXPECT_EQ(BinaryDate::LocalTicksOf("638396640000000000"), 638396640000000000);
  for (const char* bad : {"", "soon", "12x", " 5", "99999999999999999999999",
                          "4611686018427387903"})  // beyond the year 9999
    EXPECT_FALSE(BinaryDate::LocalTicksOf(bad).has_value()) << bad;
}

}  // namespace
