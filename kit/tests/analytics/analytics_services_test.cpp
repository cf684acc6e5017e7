/*
 * Exercises three small analytics pieces against the in-process engine world: the install referrer
 * record, the ads-per-minute record and the once-a-minute frame rate report. The first two meet in
 * SavedData: a test writes a record through the code or by hand, then reads it back to see what
 * survived. All three keep class-wide state, so the fixture clears it both before and after a
 * test. Record parsing needs none of that state and is tested without the fixture.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/testing/test_world.h"
#include "kit/analytics/ads_per_minute_tracker.h"
#include "kit/analytics/fps_tracker_controller.h"
#include "kit/foundation/saved_data/saved_data.h"
#include "kit/foundation/tools/install_referer_data.h"

namespace {

using WimoWORKS::AdsPerMinuteTracker;
using WimoWORKS::FPSTrackerController;
using WimoWORKS::InstallRefererData;
using WimoWORKS::SavedData;

class AnalyticsTest : public engine::testing::EngineTest {
 protected:
  // The statics these tests use start as in a new process.
  void SetUp() override {
    EngineTest::SetUp();
    Forget();
  }
  void TearDown() override {
    // Pending writes have to finish before the flags below are cleared, or a save from this test
    // could still be running when the next one starts.
    EXPECT_TRUE(SavedData::WaitForPendingSaves(10));
    Forget();
    EngineTest::TearDown();
  }
  // Clearing the initialized flags makes the next Init do its work again instead of returning
  // early. The frame rate tracker and its subscribers go too, because tests register locals that
  // are gone once the test body returns.
  static void Forget() {
    SavedData::initialized = false;
    AdsPerMinuteTracker::initialized = false;
    AdsPerMinuteTracker::data.reset();
    FPSTrackerController::SetFpsTracker(nullptr);
    FPSTrackerController::FpsTracked.Clear();
  }
};

TEST_F(AnalyticsTest, InstallReferrerIsDecodedSplitAndStored) {
  SavedData::Init(true);
  struct Case {
    const char* referrer;
    std::optional<std::string> name, medium, source;
  };
  // The text is decoded first and split afterwards, so an escaped "=" or "&" still separates
  // fields. A value ends at a second "=" ("a=b" gives "a"), the first of two equal keys wins
  // (medium "x", not "y"), and "+" is kept as a plus sign.
  const Case cases[] = {
      {"utm_source=google-play&utm_medium=organic", std::nullopt, "organic", "google-play"},
      {"utm_source%3Dapps%26utm_campaign%3Dspring", "spring", std::nullopt, "apps"},
      {"utm_source=a=b", std::nullopt, std::nullopt, "a"},
      {"", std::nullopt, std::nullopt, std::nullopt},
      {"utm_source&utm_medium=x&utm_medium=y", std::nullopt, "x", ""},
      {"utm_campaign=50%25+off", "50%+off", std::nullopt, std::nullopt},
      // Malformed escapes stay as written.
      {"utm_source=%G1&utm_medium=a%&utm_campaign=%2", "%2", "a%", "%G1"},
      // Quotes and backslashes go through the store's JSON escaping and back.
      {"utm_source=say%22hi%22%5C&utm_medium=%5C%22", std::nullopt, "\\\"", "say\"hi\"\\"},
      // Bytes that are not UTF-8 read as U+FFFD each; valid UTF-8 stays.
      {"utm_source=%FF%FE&utm_campaign=%C3%28&utm_medium=%C3%A9%E2%82", "\xEF\xBF\xBD(",
       "\xC3\xA9\xEF\xBF\xBD\xEF\xBF\xBD", "\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.referrer);
    // Constructing the object also stores it. Each case overwrites the same key, so a record left
    // by the case before would fail the comparison below.
    InstallRefererData d{std::optional<std::string>(c.referrer)};
    EXPECT_EQ(d.name, c.name);
    EXPECT_EQ(d.medium, c.medium);
    EXPECT_EQ(d.source, c.source);
    std::optional<InstallRefererData> back;
    ASSERT_TRUE(InstallRefererData::TryGetFromSavedData(&back));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ToString(), d.ToString());
  }
}

TEST_F(AnalyticsTest, NoReferrerStoresNothing) {
  SavedData::Init(true);
  InstallRefererData d{std::nullopt};
  EXPECT_FALSE(d.name || d.medium || d.source);
  // Starts out filled, so the check after the failed read proves that the output is emptied and
  // not just left alone.
  std::optional<InstallRefererData> back = InstallRefererData();
  EXPECT_FALSE(InstallRefererData::TryGetFromSavedData(&back));
  EXPECT_FALSE(back);
  SavedData::SetJSON(InstallRefererData::SAVED_DATA_KEY, "{broken");
  EXPECT_FALSE(InstallRefererData::TryGetFromSavedData(&back));
  // One error over both reads: a missing record is a normal result, a record that cannot be parsed
  // is logged.
  EXPECT_EQ(logs().ErrorCount(), 1);
}

TEST_F(AnalyticsTest, AdsPerMinuteTrackerWaitsForSavedDataAndReadsItsRecord) {
  AdsPerMinuteTracker::Init();
  EXPECT_FALSE(AdsPerMinuteTracker::initialized);  // saved data not ready
  SavedData::Init();
  // Without this the tracker would start a new record for a first run and ignore the stored one.
  SavedData::first_run = false;
  // Fields in order: enabled, last minute tracked, interstitials, rewarded videos, playables.
  SavedData::SetJSON(AdsPerMinuteTracker::ADS_OVER_TIME_SAVEDATA_KEY, "1|60|7|3|0");
  AdsPerMinuteTracker::Update();
  ASSERT_TRUE(AdsPerMinuteTracker::initialized);
  ASSERT_TRUE(AdsPerMinuteTracker::IsEnabled());
  EXPECT_EQ(AdsPerMinuteTracker::data->lastMinuteTracked, 60);
  // With the store emptied, the text read at the end can only come from the quit handler.
  SavedData::pairs.clear();
  // Saving twice stores the same totals, not more.
  AdsPerMinuteTracker::OnApplicationQuit();
  AdsPerMinuteTracker::OnApplicationQuit();
  EXPECT_EQ(SavedData::GetJSON(AdsPerMinuteTracker::ADS_OVER_TIME_SAVEDATA_KEY), "1|60|7|3|0");
}

TEST(AdsPerMinuteTrackerDataTest, ADamagedRecordReadsAsNone) {
  using WimoWORKS::AdsPerMinuteTrackerData;
  EXPECT_TRUE(AdsPerMinuteTrackerData::Parse("0|0|4|1|0"));
  // A disabled record is still a valid one; callers must not take it for a damaged one.
  EXPECT_FALSE(AdsPerMinuteTrackerData::Parse("0|0|4|1|0")->enabled);
  // Exactly five numeric fields are accepted: four, six, a letter or an empty field reject the
  // whole record.
  for (const char* bad : {"", "1|2|3|4", "1|2|3|4|5|6", "1|x|3|4|5", "1||3|4|5"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(AdsPerMinuteTrackerData::Parse(bad));
  }
}

class Listener : public IFPSTrackerListener {
 public:
  bool CanSendEvent() override { return true; }
  void Track(int seconds, int total, int minute) override {
    calls.push_back({seconds, total, minute});
  }
  std::vector<std::array<int, 3>> calls;
};

TEST_F(AnalyticsTest, FrameRateIsPublishedOncePerMinute) {
  Listener listener;
  FPSTrackerController::SetFpsTracker(&listener);
  FPSTrackerController::Init();
  std::vector<std::array<long, 3>> published;
  engine::Subscription tracked =
      FPSTrackerController::FpsTracked.Subscribe([&](int64_t m, int t, int l) {
        published.push_back({long(m), t, l});
      });
  // 3,599 frames over exactly 60 s, then 3,000 frames over the next 60 s.
  for (int i = 0; i < 3599; ++i) {
    Step(1, 60.0f / 3599);
    FPSTrackerController::Update();
  }
  for (int i = 0; i < 3000; ++i) {
    Step(1, 0.02f);
    FPSTrackerController::Update();
  }
  ASSERT_EQ(published.size(), 2u);
  // Minute 2, average since the start, average of the last minute. 3,599 + 3,000 frames over 120 s
  // is 54.99, reported as 55, so the average is rounded and not cut off; 3,000 over 60 s is 50.
  EXPECT_EQ(published[1], (std::array<long, 3>{2, 55, 50}));
  ASSERT_EQ(listener.calls.size(), 2u);
  EXPECT_EQ(listener.calls[1], (std::array<int, 3>{120, 55, 50}));
}

}  // namespace
