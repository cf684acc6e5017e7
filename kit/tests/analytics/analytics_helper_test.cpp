/*
 * Checks which trackers receive an ad report, in what order and with what values, and when nothing
 * may be sent at all. AnalyticsHelper picks the registered trackers by a bit mask, and recording
 * trackers write one line per call into a shared log, next to the impression notice from
 * AdServices, so one list shows the order across all of them. Saved counters and the first launch
 * time feed the values. The last two tests look at the country rule for Google Analytics and at
 * the static proxy that passes reports to a single listener.
 */
#include "kit/analytics/analytics_helper.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/analytics/google_analytics.h"
#include "kit/analytics/wimo_pulse.h"
#include "kit/foundation/tools/wimo_pulse_listener.h"
#include "kit/foundation/tools/install_tracker_data.h"
#include "kit/tests/support/kit_ads_fixture.h"
#include "kit/tests/support/recording_trackers.h"
#include "kit/tests/support/recording_wimo_pulse_listener.h"

namespace {

using WimoWORKS::AdLocation;
using WimoWORKS::AdServices;
using WimoWORKS::AnalyticsHelper;
using WimoWORKS::AppConfig;
using WimoWORKS::GoogleAnalytics;
using WimoWORKS::ImpressionData;
using WimoWORKS::SavedData;
using WimoWORKS::Trackers;
using WimoWORKS::WimoPulse;
using WimoWORKS::WimoPulseListener;
using WimoWORKS::testing::CallLog;
using WimoWORKS::testing::RecordingTracker;
using WimoWORKS::testing::RecordingWimoPulseListener;
using Lines = std::vector<std::string>;

// The trackers, the notice and any listener share one log, so their relative order can be
// compared. Trackers are not added by SetUp(), because one test needs a set without the wimopulse
// one.
class AnalyticsHelperTest : public WimoWORKS::testing::KitAdsTest {
 protected:
  void SetUp() override {
    KitAdsTest::SetUp();
    log = std::make_shared<CallLog>();
    location.keyword = AdLocation::KEYWORD_MOVIE_THEATER;
    AdServices::OnAdImpression.Add([this] { log->push_back("OnAdImpression"); });
  }
  // Registration order is also the order of the lines in the log. Each tracker sits in its own
  // allocation and keeps its address while the vector grows.
  void AddTrackers(bool with_wimopulse = true) {
    for (Trackers t : {Trackers::firebase, Trackers::singular, Trackers::wimopulse}) {
      if (t == Trackers::wimopulse && !with_wimopulse) continue;
      trackers.push_back(std::make_unique<RecordingTracker>(t, log));
      trackers.back()->Register();
    }
  }
  // Passes no impression data, which the recording trackers print as "no record".
  void Show(const std::string& type, int mask) {
    AnalyticsHelper::TrackAdImpressions("Net", "show", &location, type, nullptr, mask);
  }

  std::shared_ptr<CallLog> log;
  AdLocation location;
  std::vector<std::unique_ptr<RecordingTracker>> trackers;
};

// The table shows the bits: firebase 1, singular 2, wimopulse 4, so mask 6 reaches the last two.
// Impressions come first, then the notice, then the day events. Mask 0 still raises the notice, as
// that does not depend on the mask.
TEST_F(AnalyticsHelperTest, EachTrackerRunsWhenItsFlagLiesWithinTheMask) {
  AddTrackers();
  // The trackers are given the saved count as it stands. It stays 4 through all rows, so showing
  // an ad does not raise it.
  SavedData::SetInt(AnalyticsHelper::TOTAL_ADS_SHOWED_SAVE_KEY, 4);
  const std::string f = "firebase impression Net|video|4|movie_theater|no record";
  const std::string s = "singular impression Net|video|4|movie_theater|no record";
  const std::string w = "wimopulse impression Net|video|4|movie_theater|no record";
  const std::string fd = "firebase day 0|Net|video|4", sd = "singular day 0|Net|video|4",
                    wd = "wimopulse day 0|Net|video|4";
  const std::pair<int, Lines> cases[] = {
      {7, {f, s, w, "OnAdImpression", fd, sd, wd}},
      {3,
       {f, s, "OnAdImpression", fd, sd}},  // the analytics client skipped, the notice still raised
      {4, {w, "OnAdImpression", wd}},
      {1, {f, "OnAdImpression", fd}},
      {6, {s, w, "OnAdImpression", sd, wd}},
      {0, {"OnAdImpression"}},
  };
  for (const auto& [mask, lines] : cases) {
    log->clear();
    Show("video", mask);
    EXPECT_EQ(*log, lines) << "mask " << mask;
  }
}

// A panel gives no line at all, while other types outside the full-screen group reach the trackers
// without the notice. Types are compared with their letter case, hence "Video" raises none.
TEST_F(AnalyticsHelperTest, OnlyFullScreenShowsRaiseTheImpressionNoticeAndPanelsReachNoTracker) {
  AddTrackers();
  const std::pair<const char*, int> cases[] = {{"interstitial", 1}, {"interstitial_video", 1},
                                               {"video", 1},        {"playable", 1},
                                               {"static", 0},       {"banner", 0},
                                               {"in_game", 0},      {"more_apps", 0},
                                               {"Video", 0}};
  for (auto [type, notices] : cases) {
    log->clear();
    Show(type, AnalyticsHelper::ALL_TRACKERS);
    EXPECT_EQ(std::count(log->begin(), log->end(), "OnAdImpression"), notices) << type;
    // Three trackers write an impression and a day line each, which makes 6, plus 1 for the
    // notice: 7 for "playable", 6 for "banner".
    EXPECT_EQ(log->size(), 6u + notices) << type;
  }
  log->clear();
  // The counter goes from 0 to 1 through this call alone and logs nothing. The panel and the
  // "finished" event after it neither log nor count.
  AnalyticsHelper::IncreaseAdImpressionCounter();
  Show("panel", AnalyticsHelper::ALL_TRACKERS);
  AnalyticsHelper::TrackAdImpressions("Net", "finished", &location, "video", nullptr, 7);
  EXPECT_TRUE(log->empty());
  EXPECT_EQ(SavedData::GetInt(AnalyticsHelper::TOTAL_ADS_SHOWED_SAVE_KEY), 1);
}

// The notice depends on the wimopulse tracker being registered and not on its bit: mask 3 above
// raised it with the tracker present. Here two trackers with two lines each give 4.
TEST_F(AnalyticsHelperTest, WithoutTheAnalyticsClientsTrackerNoImpressionNoticeIsRaised) {
  AddTrackers(/*with_wimopulse=*/false);
  Show("video", AnalyticsHelper::ALL_TRACKERS);
  EXPECT_EQ(std::count(log->begin(), log->end(), "OnAdImpression"), 0);
  EXPECT_EQ(log->size(), 4u);
}

// Without a placement the keyword is absent and not an empty string. The 0 is the count when
// nothing has been saved.
TEST_F(AnalyticsHelperTest, AnAbsentPlacementGivesAnAbsentKeyword) {
  AddTrackers();
  AnalyticsHelper::TrackAdImpressions("Net", "show", nullptr, "static", nullptr, 1);
  EXPECT_EQ(log->front(), "firebase impression Net|static|0|<none>|no record");
}

// Whole days are the elapsed seconds divided by 86400 with the fraction cut off, so 25 hours give
// 1. A clock 12 hours behind gives -0.5, which becomes 0 and is still reported; two days behind
// gives -2 and is dropped, as is a missing first launch.
TEST_F(AnalyticsHelperTest, DaysSinceTheFirstLaunchOnTheUtcClock) {
  AddTrackers();
  const double now = engine::Time::UtcMilliseconds() / 1000.0;
  struct Case {
    const char* name;
    double first_launch;
    std::optional<int> days;  // none: the day trackers are not called
  };
  const Case cases[] = {
      {"an hour ago", now - 3600, 0},
      {"25 hours ago", now - 25 * 3600, 1},
      {"a week ago", now - 7 * 86400 - 1, 7},
      {"clock 12 h behind", now + 12 * 3600, 0},
      {"clock two days behind", now + 2 * 86400, std::nullopt},
      {"no first launch", 0, std::nullopt},
  };
  for (const Case& c : cases) {
    log->clear();
    SavedData::first_launch_timestamp = c.first_launch;
    AnalyticsHelper::TrackAdDayImpressionEvents("Net", "video", "9", AnalyticsHelper::ALL_TRACKERS);
    if (!c.days) {
      EXPECT_TRUE(log->empty()) << c.name;
      continue;
    }
    std::string tail = " day " + std::to_string(*c.days) + "|Net|video|9";
    EXPECT_EQ(*log, (Lines{"firebase" + tail, "singular" + tail, "wimopulse" + tail})) << c.name;
  }
}

// The first two calls are dropped, one for lack of a record and one because the event is not
// "revenue". In the accepted ones the wimopulse line carries no count, while the other two carry
// the saved 3; a missing placement again prints as absent.
TEST_F(AnalyticsHelperTest, RevenueNeedsARecordAndReachesTheRevenueTrackersInTheMask) {
  AddTrackers();
  ImpressionData data;
  data.value = 0.5;
  AnalyticsHelper::TrackAdRevenueEvents("Net", "revenue", &location, "video", nullptr, 7);
  AnalyticsHelper::TrackAdRevenueEvents("Net", "show", &location, "video", &data, 7);
  EXPECT_TRUE(log->empty());
  AnalyticsHelper::TrackAdRevenueEvents("Net", "revenue", &location, "video", &data, 4);
  SavedData::SetInt(AnalyticsHelper::TOTAL_ADS_SHOWED_SAVE_KEY, 3);
  AnalyticsHelper::TrackAdRevenueEvents("Net", "revenue", nullptr, "video", &data, 3);
  EXPECT_EQ(*log, (Lines{"wimopulse revenue Net|video|<none>|movie_theater|0.500000",
                         "firebase revenue Net|video|3|<none>|0.500000",
                         "singular revenue Net|video|3|<none>|0.500000"}));
}

// Sending is allowed only with settings, without ga_disabled and with a list that is not empty and
// does not name the country. The list is split at semicolons and compared without letter case.
// "us;" leaves an empty piece, which matches an empty country and blocks it.
TEST_F(AnalyticsHelperTest, FirebaseMayCollectOnlyWithAnExclusionListWithoutTheCountry) {
  struct Case {
    const char* name;
    bool settings, ga_disabled;
    const char* countries;
    const char* country;
    bool can_send;
  };
  const Case cases[] = {
      {"no settings", false, false, "us", "fr", false},
      {"ga_disabled", true, true, "us", "fr", false},
      {"empty list", true, false, "", "fr", false},
      {"listed country", true, false, "us;de", "DE", false},
      {"other country", true, false, "us;de", "fr", true},
      {"letter case", true, false, "US;De", "de", false},
      {"empty piece, no country", true, false, "us;", "", false},
      {"no info", true, false, "us", nullptr, true},
  };
  for (const Case& c : cases) {
    AppConfig::Reset();
    // The row without settings never calls Settings(), so the config stays as Reset() left it.
    if (c.settings) {
      Settings().ga_disabled = c.ga_disabled;
      Settings().ga_disabled_countries = c.countries;
    }
    // A null country means no info object at all, which does not block sending, unlike an info
    // object with an empty country.
    if (c.country) {
      AppConfig::info.emplace();
      AppConfig::info->country = c.country;
    }
    EXPECT_EQ(GoogleAnalytics::CanSendEvent(), c.can_send) << c.name;
  }
  EXPECT_FALSE(GoogleAnalytics::GenerateUserAgent());
}

// The same reports run three times: with no listener, with one, and after it is removed. Only the
// middle run may leave lines, so reports made earlier are neither kept nor sent later.
TEST_F(AnalyticsHelperTest, TheProxyForwardsEveryReportUnchangedAndDropsThemWithoutAListener) {
  auto report_all = [] {
    WimoPulseListener::TrackConfigLoaded("cached", 120);
    WimoPulseListener::TrackFPS(60, 58, 57);
    WimoPulseListener::TrackLocationFPS("Map", 55);
    // The listener's result goes to the callback, which reports a page view of its own. With a
    // result of 3 the line "sent 3" therefore follows the custom event directly and comes before
    // the next report.
    WimoPulse::TrackEvent("tap", "ui", "press", "play", 2.5, [](int r) {
      WimoPulseListener::TrackPageView("sent " + std::to_string(r));
    });
    WimoPulse::TrackPageView("Title", 12);
    WimoPulseListener::TrackAdLoaded(250, false, "no fill", 2, "Kidoz", "video");
    WimoPulseListener::TrackWimoclubConfigLoaded("http://club", 80);
    WimoPulseListener::TrackInstall(
        WimoWORKS::InstallTrackerData::FromFields("com.a;1;0;0", "r", "k", "com.b", 9));
    WimoPulseListener::TrackAdFinished(std::string("Net"), std::nullopt, std::string("video"),
                                       std::string("start"));
    WimoPulseListener::TrackAdClick(std::string("Net"), std::string("src"), std::string("video"),
                                    std::nullopt);
    WimoPulseListener::TrackAdMisconfiguration("start", {WimoWORKS::AppConfigAd{}});
  };
  report_all();  // lost: nobody listens yet
  RecordingWimoPulseListener listener(log);
  listener.custom_event_result = 3;
  WimoPulseListener::SetListener(&listener);
  report_all();
  EXPECT_EQ(*log,
            (Lines{
                "TrackConfigLoaded cached|120",
                "TrackFPS 60|58|57",
                "TrackLocationFPS Map|55",
                "TrackCustomEvent tap|ui|press|play|2.5",
                "TrackPageView sent 3|<none>",
                "TrackPageView Title|12",
                "TrackAdLoaded 250|false|no fill|2|Kidoz|video",
                "TrackWimoclubConfigLoaded http://club|80",
                "TrackInstall {\"source\":\"com.a;1;0;0\",\"referrer\":\"r\",\"keyword\":\"k\","
                "\"target\":\"com.b\",\"timestamp\":9}",
                "TrackAdFinished Net|<none>|video|start",
                "TrackAdClick Net|src|video|<none>",
                "TrackAdMisconfiguration start|1",
            }));
  log->clear();
  // The listener is a local object registered by address, so it has to be detached before the test
  // ends.
  WimoPulseListener::SetListener(nullptr);
  report_all();
  EXPECT_TRUE(log->empty());
}

}  // namespace
