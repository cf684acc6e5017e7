// The analytics client's ad tracker, reached through the impression dispatcher.

#include "kit/analytics/wimo_pulse/wimo_pulse_ad_tracker.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kit/analytics/wimo_pulse/default_events.h"
#include "kit/analytics/wimo_pulse/wimo_pulse_event.h"
#include "kit/startup/kit_startup.h"
#include "kit/tests/support/kit_ads_fixture.h"

namespace {

using namespace WimoWORKS::WimoPulse;
using WimoWORKS::AdLocation;
using WimoWORKS::AdServices;
using WimoWORKS::AnalyticsHelper;
using WimoWORKS::ImpressionData;
using WimoWORKS::IOnTrackAdImpressionEvent;
using WimoWORKS::IOnTrackAdRevenueEvent;
using WimoWORKS::SavedData;
using WimoWORKS::Trackers;

// Filled by Record and compared by the tests. SetUp, TearDown and the case loop empty it, so an
// entry belongs to the case or test now running.
std::vector<std::string> tracked;  // "name ep"

// Stands in for the real track function. The parameters go through
// WimoPulseEvent::SetEventParameters, so the tests compare the JSON text that class builds, member
// order included. Parameters that leave the JSON null show as "null"; the type, the listener and
// both flags are ignored.
void Record(std::string_view name, const EventParameters* parameters, EventType,
            DefaultEvents::ResultListener, bool, bool) {
  WimoPulseEvent e;
  e.SetEventParameters(parameters);
  tracked.push_back(std::string(name) + " " +
                    (e.eventParametersJson.IsNull() ? "null" : e.eventParametersJson.Value()));
}

class WimoPulseAdTrackerTest : public WimoWORKS::testing::KitAdsTest {
 protected:
  // These values come back in the expected texts: 125.9 seconds of play time as "tt":"125" with
  // the fraction dropped, three ads shown as "i":"3", the keyword as "l", and the three data
  // fields as "s", "c" and "r".
  void SetUp() override {
    KitAdsTest::SetUp();
    tracked.clear();
    DefaultEvents::SetTrackFunction(&Record);
    SavedData::total_play_time = 125.9;
    AdServices::total_shown = 3;
    location.keyword = AdLocation::KEYWORD_MOVIE_THEATER;
    data.ad_source = "meta";
    data.currency = "EUR";
    data.value = 0.0025;
  }
  void TearDown() override {
    DefaultEvents::Reset();
    SavedData::total_play_time = 0;
    tracked.clear();
    KitAdsTest::TearDown();
  }

  AdLocation location;
  ImpressionData data;
};

// One object joins two lists through two interfaces. The casts ask for its tracker through each
// base in turn, as the lists' own pointers do.
TEST_F(WimoPulseAdTrackerTest, InitJoinsTheImpressionAndRevenueListsAsTheWimopulseTracker) {
  WimoPulseAdTracker* tracker = WimoPulseAdTracker::Init();
  ASSERT_EQ(AnalyticsHelper::onTrackAdImpressionEvents,
            std::vector<IOnTrackAdImpressionEvent*>{tracker});
  ASSERT_EQ(AnalyticsHelper::onTrackAdRevenueEvents, std::vector<IOnTrackAdRevenueEvent*>{tracker});
  EXPECT_TRUE(AnalyticsHelper::onTrackAdDayImpressionEvents.empty());
  EXPECT_EQ(static_cast<IOnTrackAdImpressionEvent*>(tracker)->GetTracker(), Trackers::wimopulse);
  EXPECT_EQ(static_cast<IOnTrackAdRevenueEvent*>(tracker)->GetTracker(), Trackers::wimopulse);
}

TEST_F(WimoPulseAdTrackerTest, TheStartupHooksPutItFirstAmongTheImpressionTrackers) {
  WimoWORKS::KitStartup::Register();
  // The lists keep the order in which trackers joined, so this checks registration order as well
  // as membership. Firebase and singular join for impressions but not for revenue.
  engine::Application::RunStartupHooks(engine::StartupStage::BeforeFirstScene);
  std::vector<Trackers> impression, revenue;
  for (IOnTrackAdImpressionEvent* t : AnalyticsHelper::onTrackAdImpressionEvents)
    impression.push_back(t->GetTracker());
  for (IOnTrackAdRevenueEvent* t : AnalyticsHelper::onTrackAdRevenueEvents)
    revenue.push_back(t->GetTracker());
  EXPECT_EQ(impression,
            (std::vector<Trackers>{Trackers::wimopulse, Trackers::firebase, Trackers::singular}));
  EXPECT_EQ(revenue, std::vector<Trackers>{Trackers::wimopulse});
}

TEST_F(WimoPulseAdTrackerTest, ImpressionsAndRevenueBecomeBuiltInEvents) {
  WimoPulseAdTracker::Init();
  struct Case {
    const char* label;
    // Becomes "t" in the event: "7" gives "t":"7", and a missing key gives "t":"0". It is separate
    // from AdServices::total_shown, which is 3 here and fills "i".
    const char* savedCount;  // "total_ads_finished", null when never stored
    std::function<void()> report;
    std::vector<std::string> events;
  };
  const std::string longImpression =
      R"(ad_impression {"n":"Net","s":"meta","f":"video","i":"3","t":"7","st":"0","tt":"125",)"
      R"("l":"movie_theater","r":"0.0025","c":"EUR"})";
  // The last argument of each report is a tracker mask. This tracker answers to the bit worth 4:
  // masks 7 and 4 reach it, while 3 (1 + 2) leaves it out and must record nothing. Absent data
  // drops "s", "r" and "c", and an absent placement drops "l", instead of sending them empty.
  const Case cases[] = {
      {"impression with data",
       "7",
       [&] { AnalyticsHelper::TrackAdImpressions("Net", "show", &location, "video", &data, 7); },
       {longImpression}},
      {"impression without data: no source, revenue or currency",
       "7",
       [&] { AnalyticsHelper::TrackAdImpressions("Net", "show", &location, "banner", nullptr, 7); },
       {R"(ad_impression {"n":"Net","f":"banner","i":"3","t":"7","st":"0","tt":"125",)"
        R"("l":"movie_theater"})"}},
      {"impression without a placement",
       "7",
       [&] { AnalyticsHelper::TrackAdImpressions("Net", "show", nullptr, "banner", nullptr, 7); },
       {R"(ad_impression {"n":"Net","f":"banner","i":"3","t":"7","st":"0","tt":"125"})"}},
      {"outside the mask",
       "7",
       [&] { AnalyticsHelper::TrackAdImpressions("Net", "show", &location, "video", &data, 3); },
       {}},
      {"revenue",
       "7",
       [&] {
         AnalyticsHelper::TrackAdRevenueEvents("Net", "revenue", &location, "video", &data, 4);
       },
       {R"(ad_revenue {"n":"Net","s":"meta","f":"video","i":"3","t":"7","st":"0","tt":"125",)"
        R"("l":"movie_theater","r":"0.0025","c":"EUR"})"}},
      {"revenue before any ad was counted",
       nullptr,
       [&] {
         AnalyticsHelper::TrackAdRevenueEvents("Net", "revenue", &location, "video", &data, 7);
       },
       {R"(ad_revenue {"n":"Net","s":"meta","f":"video","i":"3","t":"0","st":"0","tt":"125",)"
        R"("l":"movie_theater","r":"0.0025","c":"EUR"})"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Deleting first makes the case with a null savedCount start without the key, whatever the
    // case before it stored.
    SavedData::DeleteKey(AnalyticsHelper::TOTAL_ADS_SHOWED_SAVE_KEY);
    if (c.savedCount)
      SavedData::SetString(AnalyticsHelper::TOTAL_ADS_SHOWED_SAVE_KEY, c.savedCount);
    tracked.clear();
    c.report();
    EXPECT_EQ(tracked, c.events);
  }
}

TEST_F(WimoPulseAdTrackerTest, AnUnreadableLifetimeCountIsLoggedAndReportedAsZero) {
  WimoPulseAdTracker::Init();
  // A number followed by other text is refused as a whole: "7x" must give "t":"0", not the leading
  // 7, and leave exactly one error in the log.
  SavedData::SetString(AnalyticsHelper::TOTAL_ADS_SHOWED_SAVE_KEY, "7x");
  AnalyticsHelper::TrackAdRevenueEvents("Net", "revenue", &location, "video", &data, 7);
  ASSERT_EQ(tracked.size(), 1u);
  EXPECT_NE(tracked[0].find(R"("t":"0")"), std::string::npos) << tracked[0];
  EXPECT_TRUE(logs().Contains("unreadable ad impression count '7x'"));
  EXPECT_EQ(logs().ErrorCount(), 1);
}

TEST_F(WimoPulseAdTrackerTest, AFullScreenImpressionRaisesTheNoticeAfterTheTracker) {
  WimoPulseAdTracker::Init();
  // Holds how many events were tracked at the moment the notice was raised. A single 1 proves both
  // that the notice came once and that the tracker had already run; a notice raised first would
  // give 0. The subscription is declared after this vector, so it is destroyed before the vector
  // its callback writes to.
  std::vector<size_t> trackedAtNotice;
  engine::Subscription notice =
      AdServices::OnAdImpression.Subscribe([&] { trackedAtNotice.push_back(tracked.size()); });
  AnalyticsHelper::TrackAdImpressions("Net", "show", &location, "interstitial", nullptr, 7);
  EXPECT_EQ(trackedAtNotice, std::vector<size_t>{1});
}

}  // namespace
