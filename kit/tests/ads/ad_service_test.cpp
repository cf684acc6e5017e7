/*
 * Tests the ad adapter base class through a plain AdService and a scripted subclass. Placements
 * are bound to an adapter, ads are loaded and shown, and the resulting reports travel through
 * TrackEvent to the counters, the saved total, the trackers and the analytics listener. The
 * recorders share one log, so the tests can check the order of calls between them as well as their
 * content. Frames and clock are moved separately: a driver component calls the adapter's Update on
 * running frames, while a held full-screen ad or a bare clock advance lets time pass without it. A
 * show can therefore end by its own close or by the five-second frame watchdog.
 */
#include "kit/ads/ad_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/file_util.h"
#include "engine/core/object.h"
#include "engine/standins/full_screen_activity/full_screen_activity.h"
#include "kit/ads/ad_services.h"
#include "kit/analytics/analytics_helper.h"
#include "kit/foundation/saved_data/saved_data.h"
#include "kit/tests/support/kit_ads_fixture.h"
#include "kit/tests/support/recording_trackers.h"
#include "kit/tests/support/recording_wimo_pulse_listener.h"
#include "kit/tests/support/scripted_ad_service.h"

namespace {

using engine::standins::FullScreenActivity;
using WimoWORKS::AdData;
using WimoWORKS::AdLocation;
using WimoWORKS::AdLocationKeyword;
using WimoWORKS::AdPreferences;
using WimoWORKS::AdService;
using WimoWORKS::AdServices;
using WimoWORKS::AnalyticsHelper;
using WimoWORKS::AppConfigAdImpressionRate;
using WimoWORKS::AppConfigAdNetwork;
using WimoWORKS::ImpressionData;
using WimoWORKS::SavedData;
using WimoWORKS::Trackers;
using WimoWORKS::WimoPulseListener;
using WimoWORKS::testing::CallLog;
using WimoWORKS::testing::RecordingTracker;
using WimoWORKS::testing::RecordingWimoPulseListener;
using WimoWORKS::testing::ScriptedAdService;
using WimoWORKS::testing::ScriptedAnswer;

// The kit's per-frame call of the adapter (the mediator's Update); held steps
// run no Update, so it stands still while a full-screen ad holds the game.
struct AdapterDriver : engine::Component {
  // Not owned: the adapter must outlive the frames in which this driver runs.
  AdService* service = nullptr;
  std::shared_ptr<AdData> show_next;  // shown from the next Update
  // The answer of the latest ShowAd; false can also mean that no show has been tried yet.
  bool shown = false;
  void Update() override {
    // The show comes before the adapter's own Update, so both happen in the same frame. Clearing
    // show_next keeps the next frame from showing the ad again.
    if (show_next) {
      shown = service->ShowAd(show_next);
      show_next = nullptr;
    }
    service->Update();
  }
};

// Gives each test recorders that write into one shared log, plus helpers that build an adapter,
// bind placements to it and drive it from the scene.
class AdServiceTest : public WimoWORKS::testing::KitAdsTest {
 protected:
  void SetUp() override {
    KitAdsTest::SetUp();
    log = std::make_shared<CallLog>();
    listener = std::make_unique<RecordingWimoPulseListener>(log);
    WimoPulseListener::SetListener(listener.get());
    // The order matters: tests pick a tracker by index, such as trackers[2] for wimopulse, and the
    // expected logs list firebase, singular and wimopulse in this sequence.
    for (Trackers t : {Trackers::firebase, Trackers::singular, Trackers::wimopulse}) {
      trackers.push_back(std::make_unique<RecordingTracker>(t, log));
      trackers.back()->Register();
    }
    AdServices::OnAdImpression.Add([this] { log->push_back("OnAdImpression"); });
  }

  // Goes through Create, not a bare constructor, because virtual calls made while a base class is
  // being constructed don't reach the subclass's overrides. The network data is applied before
  // Init, and the adapter is expected to be enabled afterwards.
  std::shared_ptr<ScriptedAdService> Adapter(const std::string& title = "Scripted") {
    auto service = AdService::Create<ScriptedAdService>();
    AppConfigAdNetwork network;
    network.title = title;
    service->SetData(network);
    service->Init();
    return service;
  }
  // A placement with its own ad, bound to the adapter.
  std::shared_ptr<AdLocation> Placement(AdService& service, const AdLocationKeyword& keyword,
                                        const std::string& type, const std::string& key) {
    auto location = std::make_shared<AdLocation>();
    location->keyword = keyword;
    location->ad = std::make_shared<AdData>(service.service_id, key, "", type, location);
    // Binding copies the adapter's attempt limit for this type, so limits changed on the adapter
    // later don't reach this ad through this call.
    location->ad->SetAdService(&service);
    // The adapter's calls by type and key, such as SetAdLoaded, must find the ad, so it joins the
    // adapter's list.
    service.ads.push_back(location->ad);
    // The fixture holds the placement until the test ends, so tests may keep just the ad.
    placements.push_back(location);
    return location;
  }
  // Puts the driver on a scene object so that stepping frames runs its Update. Tests that call the
  // adapter directly don't need one.
  AdapterDriver* Driver(AdService& service) {
    auto* d = engine::SceneObject::Create("driver")->AddComponent<AdapterDriver>();
    d->service = &service;
    return d;
  }
  void ClearLog() { log->clear(); }

  std::shared_ptr<CallLog> log;
  std::unique_ptr<RecordingWimoPulseListener> listener;
  std::vector<std::unique_ptr<RecordingTracker>> trackers;
  std::vector<std::shared_ptr<AdLocation>> placements;
};

TEST_F(AdServiceTest, CreateRunsTheMostDerivedLogSDKVersionsAndSubscribesToInGameUnits) {
  auto service = Adapter();
  EXPECT_EQ(service->state, AdService::STATE_ENABLED);
  EXPECT_EQ(service->calls, (std::vector<std::string>{"LogSDKVersions", "Init"}));
  // The adapter hears both events without subscribing in the test, so creation or set-up must have
  // done it. The null unit is enough here, as only the recorded call names are checked.
  AdServices::OnAddInGameAdUnit.Invoke(nullptr);
  AdServices::OnRemoveInGameAdUnit.Invoke(nullptr);
  EXPECT_EQ(service->calls.back(), "OnRemoveInGameAdUnit");
  EXPECT_EQ(service->calls[2], "OnAddInGameAdUnit");
  // Drops the last reference. A handler left behind would be called on a destroyed adapter at the
  // next in-game unit.
  service.reset();
  EXPECT_TRUE(AdServices::OnAddInGameAdUnit.Empty()) << "a destroyed adapter leaves the events";
  EXPECT_TRUE(AdServices::OnRemoveInGameAdUnit.Empty());
}

TEST_F(AdServiceTest, SetDataCopiesTitleLimitsAndTestMode) {
  AdService service;
  AppConfigAdNetwork network;
  network.title = "Kidoz";
  network.settings.test_mode = 1;
  network.settings.max_interstitial_attempts = 1;
  network.settings.max_interstitial_video_attempts = 2;
  network.settings.max_rewarded_video_attempts = 3;
  network.settings.max_panel_attempts = 4;
  network.settings.max_banner_attempts = 5;
  network.settings.max_in_game_attempts = 6;
  service.SetData(network);
  EXPECT_EQ(service.title, "Kidoz");
  EXPECT_TRUE(service.test_mode);
  // Each limit takes its own decimal digit: 1 + 20 + 300 + 4000 + 50000 + 600000 = 654321. A
  // swapped or missing field changes the sum.
  EXPECT_EQ(service.max_interstitial_attempts + service.max_interstitial_video_attempts * 10 +
                service.max_rewarded_video_attempts * 100 + service.max_panel_attempts * 1000 +
                service.max_banner_attempts * 10000 + service.max_in_game_attempts * 100000,
            654321);
  // Applying data again must overwrite the flag in both directions, not just switch it on.
  network.settings.test_mode = 0;
  service.SetData(network);
  EXPECT_FALSE(service.test_mode);
}

TEST_F(AdServiceTest, BookkeepingMatchesByTypeAndKeyAnyKeyWhenNoneIsGiven) {
  AdService service;
  // The key k1 is used by a video and an interstitial on purpose, so a match on the key alone
  // would change the wrong ad.
  auto v1 = Placement(service, AdLocation::KEYWORD_REWARD_COINS, "video", "k1")->ad;
  auto v2 = Placement(service, AdLocation::KEYWORD_DOUBLE_COINS, "video", "k2")->ad;
  auto i1 = Placement(service, AdLocation::KEYWORD_START, "interstitial", "k1")->ad;
  // Without a key both videos are marked and the interstitial is left as it was.
  service.SetAdLoaded(std::nullopt, "video");
  EXPECT_EQ(v1->state, AdData::STATE_LOADED);
  EXPECT_EQ(v2->state, AdData::STATE_LOADED);
  EXPECT_EQ(i1->state, AdData::STATE_EMPTY);
  EXPECT_EQ(v1->attempt, -1);

  service.SetAdEmpty(std::string("k2"), "video");
  EXPECT_EQ(v1->state, AdData::STATE_LOADED);
  EXPECT_EQ(v2->state, AdData::STATE_EMPTY);
  service.SetAdLoaded(std::string("k1"), "interstitial");
  EXPECT_EQ(i1->state, AdData::STATE_LOADED);
  // The earlier success left the count at -1, so this failure brings it to 0, not 1.
  service.SetAdFailedToLoad(std::string("k1"), "video");
  EXPECT_EQ(v1->attempt, 0);
  service.SetAdCached(std::string("k2"), "video");
  EXPECT_TRUE(v2->is_ad_cached);
  EXPECT_FALSE(v1->is_ad_cached);

  // Both videos are empty by now: v1 by its failure, v2 by SetAdEmpty. The -1 further down means
  // that no ad matches, which differs from an ad that matches and is empty.
  EXPECT_EQ(service.GetAdState(std::nullopt, "video"), AdData::STATE_EMPTY);
  EXPECT_EQ(service.GetAdState(std::string("k1"), "interstitial"), AdData::STATE_LOADED);
  EXPECT_EQ(service.GetAdState(std::nullopt, "banner"), -1);
  EXPECT_EQ(service.GetAdState(std::string("k3"), "video"), -1);
}

TEST_F(AdServiceTest, ACloseCompletesWhenTheAdWasOnScreenLongerThanTheRewardTime) {
  struct Case {
    double seconds;
    bool completed_flag;
    std::optional<float> reward_time;  // none: no configuration applied
    bool ad_completed;
  };
  // With no configuration the threshold is 10 s and must be exceeded: 10 doesn't complete, 11
  // does. A completed flag is enough at 9 s. A configured 20 turns 11 s into not completed, and
  // with 10 configured 10.5 s completes.
  const Case cases[] = {
      {9, false, std::nullopt, false}, {10, false, std::nullopt, false},
      {11, false, std::nullopt, true}, {9, true, std::nullopt, true},
      {11, false, 20.0f, false},       {10.5, false, 10.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    // Drops what the previous row configured, so rows without a reward time really run with no
    // settings.
    WimoWORKS::AppConfig::settings.reset();
    if (c.reward_time) Settings().ad_reward_time = *c.reward_time;
    AdService service;
    service.title = "Net";
    auto ad = Placement(service, AdLocation::KEYWORD_REWARD_COINS, "video", "k")->ad;
    std::vector<std::string> info;
    AdService::last_ad_info_sink = [&](const std::string& t, const std::string& type, bool done) {
      info.push_back(t + " " + type + (done ? " completed" : " not completed"));
    };
    ASSERT_TRUE(service.ShowAd(ad));
    // Set by hand so that AdCompleted has a running show to end; it must bring the state back to
    // enabled.
    service.state = AdService::STATE_SHOWING_AD;
    // With no frame there is no adapter Update, so the frame watchdog can't end the show first and
    // only the clock decides.
    tw().clock().Advance(c.seconds);  // wall clock only; no frame
    service.AdCompleted(c.completed_flag);
    EXPECT_EQ(service.ad_completed, c.ad_completed);
    EXPECT_EQ(service.state, AdService::STATE_ENABLED);
    EXPECT_EQ(info, std::vector<std::string>{std::string("Net video ") +
                                             (c.ad_completed ? "completed" : "not completed")});
  }
}

// The watchdog counts time in running frames. It is what ends a show whose close never arrives,
// and it counts that show as completed.
TEST_F(AdServiceTest, FiveSecondsOfRunningFramesInAShowEndItAsCompleted) {
  auto service = Adapter();
  auto ad = Placement(*service, AdLocation::KEYWORD_START, "interstitial", "k")->ad;
  // Skips the load; this test starts from an ad that is ready.
  ad->state = AdData::STATE_LOADED;
  // With no close to come, only the watchdog can end this show.
  service->default_answer.never_closes = true;
  AdapterDriver* driver = Driver(*service);
  driver->show_next = ad;
  Step();
  ASSERT_TRUE(driver->shown);
  EXPECT_FALSE(engine::Application::isPaused()) << "this show holds nothing";
  // Just under the limit the ad still counts as showing; the 0.2 s that follow take the total to
  // 5.1 s and end it.
  StepSeconds(4.9f);
  EXPECT_EQ(service->state, AdService::STATE_SHOWING_AD);
  StepSeconds(0.2f);
  EXPECT_EQ(service->state, AdService::STATE_ENABLED);
  EXPECT_TRUE(service->ad_completed);
}

TEST_F(AdServiceTest, AShowHeldByTheFullScreenActivityLastsUntilItsCloseThenFollowsTheRewardRule) {
  struct Case {
    double on_screen;
    bool completed_flag;
    bool ad_completed;
  };
  // Against the 10 s threshold, 60 s completes by time, 8 s doesn't, and 8 s with the completed
  // flag does.
  for (const Case& c : {Case{60, false, true}, Case{8, false, false}, Case{8, true, true}}) {
    SCOPED_TRACE(c.on_screen);
    auto service = Adapter();
    auto ad = Placement(*service, AdLocation::KEYWORD_REWARD_COINS, "video", "k")->ad;
    ad->state = AdData::STATE_LOADED;
    service->default_answer.on_screen_seconds = c.on_screen;
    service->default_answer.completed = c.completed_flag;
    AdapterDriver* driver = Driver(*service);
    driver->show_next = ad;
    Step();
    ASSERT_TRUE(driver->shown);
    EXPECT_TRUE(engine::Application::isPaused());
    // Stops 0.1 s before the close: 59.9 s or 7.9 s of held frames, both well over the watchdog's
    // five seconds, must leave the show running.
    StepSeconds(static_cast<float>(c.on_screen) - 0.1f);
    EXPECT_EQ(service->state, AdService::STATE_SHOWING_AD) << "held frames keep the watchdog still";
    // Crosses the scripted close, which lets the game go and reports the end of the show.
    StepSeconds(0.3f);
    EXPECT_FALSE(engine::Application::isPaused());
    EXPECT_EQ(service->state, AdService::STATE_ENABLED);
    EXPECT_EQ(service->ad_completed, c.ad_completed);
    EXPECT_EQ(service->calls.back(),
              std::string("Close ") + (c.completed_flag ? "completed" : "not completed"));
    // The driver keeps a raw pointer to this pass's adapter, which is released at the end of the
    // loop body. The driver is destroyed and a frame run first, so that the next pass doesn't step
    // a driver with a dangling pointer.
    engine::Destroy(driver->gameObject());
    Step();
  }
}

// Runs one event per row through TrackEvent and checks three results: the session counters, the
// saved total and the exact sequence of log entries. An empty list of calls is an expectation too,
// since the whole log is compared.
TEST_F(AdServiceTest, TrackEventReportsToCountersTrackersAndTheAnalyticsClient) {
  const std::string saved_key = AnalyticsHelper::TOTAL_ADS_SHOWED_SAVE_KEY;
  // For a show reported to third parties, the impressions come first, then the OnAdImpression
  // event, then the per-day counts, with the trackers in registration order both times.
  const std::vector<std::string> all_show = {"firebase impression Net|video|1|reward_coins|P",
                                             "singular impression Net|video|1|reward_coins|P",
                                             "wimopulse impression Net|video|1|reward_coins|P",
                                             "OnAdImpression",
                                             "firebase day 0|Net|video|1",
                                             "singular day 0|Net|video|1",
                                             "wimopulse day 0|Net|video|1"};
  struct Case {
    std::optional<std::string> event, type;
    bool third_parties;
    bool with_location;
    std::vector<int>
        counters;  // interstitials, interstitial videos, rewarded, playables, in-game, total
    std::optional<int> saved;
    std::vector<std::string> calls;
  };
  const std::vector<int> none = {0, 0, 0, 0, 0, 0};
  // Rows that are easy to misread: a playable raises its own counter but not the total, a panel
  // raises no counter yet is saved, and an in-game show reaches the trackers without raising
  // OnAdImpression. Clicks are logged even when third parties are off. An absent event or type
  // reports nothing.
  const Case cases[] = {
      {"show", "video", true, true, {0, 0, 1, 0, 0, 1}, 1, all_show},
      {"show", "interstitial", false, true, {1, 0, 0, 0, 0, 1}, 1, {}},
      {"show", "interstitial_video", false, true, {0, 1, 0, 0, 0, 1}, 1, {}},
      {"show", "playable", false, true, {0, 0, 0, 1, 0, 0}, 1, {}},
      {"show", "panel", true, true, none, 1, {}},
      {"show",
       "in_game",
       true,
       false,
       {0, 0, 0, 0, 1, 0},
       1,
       {"firebase impression Net|in_game|1|<none>|P", "singular impression Net|in_game|1|<none>|P",
        "wimopulse impression Net|in_game|1|<none>|P", "firebase day 0|Net|in_game|1",
        "singular day 0|Net|in_game|1", "wimopulse day 0|Net|in_game|1"}},
      {"revenue",
       "video",
       true,
       true,
       none,
       std::nullopt,
       {"wimopulse revenue Net|video|<none>|reward_coins|0.250000"}},
      {"click",
       "video",
       false,
       true,
       none,
       std::nullopt,
       {"TrackAdClick Net|src|video|reward_coins"}},
      {"click", "video", false, false, none, std::nullopt, {"TrackAdClick Net|src|video|<none>"}},
      {"finished",
       "interstitial",
       true,
       true,
       none,
       std::nullopt,
       {"TrackAdFinished Net|src|interstitial|reward_coins"}},
      {"request", "video", true, true, none, std::nullopt, {}},
      {"load", "video", true, true, none, std::nullopt, {}},
      {std::nullopt, "video", true, true, none, std::nullopt, {}},
      {"show", std::nullopt, true, true, none, std::nullopt, {}},
  };
  trackers[0]->Register(false, false, false);
  // Only the analytics client's tracker takes revenue.
  AnalyticsHelper::onTrackAdRevenueEvents = {trackers[2].get()};
  AdService service;
  service.title = "Net";
  auto location = Placement(service, AdLocation::KEYWORD_REWARD_COINS, "video", "k");
  ImpressionData impression;
  impression.ad_source = "src";
  impression.ad_platform = "P";
  impression.value = 0.25;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event.value_or("<none>") + " " + c.type.value_or("<none>"));
    ClearLog();
    // Removes the saved total so that each row starts from none; a show then saves 1, and the
    // other rows can check that the key is absent.
    SavedData::DeleteKey(saved_key);
    // Zeroes the counters and also drops the event handlers, so the recorder has to be added
    // again. Without that, the rows expecting OnAdImpression would fail from here on.
    AdServices::Reset();
    AdServices::OnAdImpression.Add([this] { log->push_back("OnAdImpression"); });
    service.TrackEvent(c.event, c.with_location ? location.get() : nullptr, c.type, &impression,
                       c.third_parties);
    EXPECT_EQ(
        (std::vector<int>{AdServices::interstitials_shown, AdServices::interstitial_videos_shown,
                          AdServices::rewarded_videos_shown, AdServices::playables_shown,
                          AdServices::in_game_ads_shown, AdServices::total_shown}),
        c.counters);
    // An absent key is checked as such, because reading it with a default would not tell it from a
    // stored value equal to that default.
    if (c.saved)
      EXPECT_EQ(SavedData::GetInt(saved_key, -1), *c.saved);
    else
      EXPECT_FALSE(SavedData::HasKey(saved_key));
    EXPECT_EQ(*log, c.calls);
  }
  // Without a title nothing is reported.
  ClearLog();
  service.title.reset();
  service.TrackEvent(std::string("show"), location.get(), std::string("video"), nullptr, true);
  EXPECT_TRUE(log->empty());
  EXPECT_FALSE(SavedData::HasKey(saved_key));
}

TEST_F(AdServiceTest, RequestsAreReportedOnlyWhenTheConfigurationTracksThem) {
  // A request reaches no counter and no tracker either way; the switch must not open more.
  AdService service;
  service.title = "Net";
  // Runs with the switch off and then on; the expectations are the same for both.
  for (bool enabled : {false, true}) {
    Settings().ad_requests_tracker_enabled = enabled;
    service.TrackEvent(std::string("request"), nullptr, std::string("video"), nullptr, true);
    EXPECT_EQ(AdServices::total_shown + AdServices::rewarded_videos_shown, 0);
    EXPECT_FALSE(SavedData::HasKey(AnalyticsHelper::TOTAL_ADS_SHOWED_SAVE_KEY));
    EXPECT_TRUE(log->empty());
  }
}

TEST_F(AdServiceTest, ImpressionRatesForTheEightRatedTypesOnly) {
  AdService service;
  // Starts at a value no lookup should return, so the 0 below shows that a failed lookup still
  // writes its output.
  double rate = -1;
  EXPECT_FALSE(service.TryGetImpressionRate("video", &rate));
  EXPECT_EQ(rate, 0);
  AppConfigAdImpressionRate r;
  // Eight different values, so a rate read from a neighbouring field is noticed.
  r.interstitial = 1;
  r.interstitial_video = 2;
  r.static_ = 3;
  r.video = 4;
  r.banner = 5;
  r.more_apps = 6;
  r.panel = 7;
  r.playable = 8;
  service.SetAdImpressionRate(r);
  const std::pair<const char*, double> cases[] = {
      {"interstitial", 1}, {"interstitial_video", 2}, {"static", 3}, {"video", 4},
      {"banner", 5},       {"more_apps", 6},          {"panel", 7},  {"playable", 8}};
  for (auto [type, value] : cases) {
    EXPECT_TRUE(service.TryGetImpressionRate(type, &rate)) << type;
    EXPECT_EQ(rate, value) << type;
  }
  // In-game ads have no rate, and names must match exactly, including case.
  for (const char* other : {"in_game", "Video", ""}) {
    rate = -1;
    EXPECT_FALSE(service.TryGetImpressionRate(other, &rate)) << other;
    EXPECT_EQ(rate, 0);
  }
}

// A refusal must come back to the caller as false with the adapter still enabled, not stuck in the
// showing state.
TEST_F(AdServiceTest, AnInGameShowAnswersWhatTheAdaptersShowAnswered) {
  auto service = Adapter();
  auto ad = Placement(*service, AdLocation::KEYWORD_IN_GAME, "in_game", "k")->ad;
  ad->state = AdData::STATE_LOADED;
  service->default_answer.refuse_show = true;
  EXPECT_FALSE(service->ShowInGameAd(ad, WimoWORKS::AdShowParameters{}));
  EXPECT_EQ(service->state, AdService::STATE_ENABLED);
  service->default_answer = ScriptedAnswer{};
  service->default_answer.never_closes = true;
  EXPECT_TRUE(service->ShowInGameAd(ad, WimoWORKS::AdShowParameters{}));
  // Two shows were asked for and one was refused, so a count of 1 also proves that the refusal
  // wasn't counted.
  EXPECT_EQ(AdServices::in_game_ads_shown, 1);
}

TEST_F(AdServiceTest, AScriptedAdLoadsShowsHeldAndClosesWithEveryReportInOrder) {
  auto service = Adapter("Scripted");
  auto location = Placement(*service, AdLocation::KEYWORD_REWARD_COINS, "video", "unit-1");
  // Fills after 1 s, and the ad stays on screen for 12 s once shown.
  service->Script("reward_coins",
                  ScriptedAnswer{ScriptedAnswer::Load::Fill, 1.0, false, false, 12.0, false});
  AdapterDriver* driver = Driver(*service);
  ASSERT_TRUE(service->LoadAd(location->ad, AdPreferences::DefaultSettings()));
  EXPECT_EQ(location->ad->state, AdData::STATE_LOADING);
  // The load is probed on both sides of its 1 s delay: at 0.9 s it is still loading, at 1.1 s it
  // is loaded. The measured time must be the 1000 ms of the fill, not the 1100 ms at which the
  // test looks.
  StepSeconds(0.9f);
  EXPECT_EQ(location->ad->state, AdData::STATE_LOADING);
  StepSeconds(0.2f);
  ASSERT_EQ(location->ad->state, AdData::STATE_LOADED);
  EXPECT_EQ(location->ad->LoadTimeInMS(), 1000);

  driver->show_next = location->ad;
  Step();
  ASSERT_TRUE(driver->shown);
  EXPECT_TRUE(FullScreenActivity::IsHeld());
  // Goes past the 12 s on screen, so the scripted close has happened by now.
  StepSeconds(13);
  EXPECT_EQ(service->state, AdService::STATE_ENABLED);
  EXPECT_TRUE(service->ad_completed) << "12 s on screen is past the reward time";
  // Covers the whole life of one ad: the load report, the impressions, the event, the day counts
  // and last the finish at the close. The impressions read "no record" because this show carries
  // no impression data.
  EXPECT_EQ(*log, (std::vector<std::string>{
                      "TrackAdLoaded 1000|true||-1|Scripted|video",
                      "firebase impression Scripted|video|1|reward_coins|no record",
                      "singular impression Scripted|video|1|reward_coins|no record",
                      "wimopulse impression Scripted|video|1|reward_coins|no record",
                      "OnAdImpression",
                      "firebase day 0|Scripted|video|1",
                      "singular day 0|Scripted|video|1",
                      "wimopulse day 0|Scripted|video|1",
                      "TrackAdFinished Scripted|<none>|video|reward_coins",
                  }));
  EXPECT_EQ(AdServices::rewarded_videos_shown, 1);

  // The lifetime count is in the saved file and survives a restart.
  ASSERT_TRUE(SavedData::Save());
  // Saving finishes in the background, so the file is read only after the pending write is done.
  ASSERT_TRUE(SavedData::WaitForPendingSaves(10));
  auto file = engine::files::ReadFile(tw().dataPath() + "/saved_data.json");
  ASSERT_TRUE(file);
  // The key is spelt out instead of using the constant, which pins the name in the file: renaming
  // it would lose the counts players already have.
  auto key = file->find("\"k\":\"total_ads_finished\"");
  ASSERT_NE(key, std::string::npos);
  // Both searches start at the key and must land on the same spot, so the first value after it has
  // to be the text "1"; a 1 that belongs to a later entry doesn't pass.
  EXPECT_EQ(file->find("\"v\":\"1\"", key), file->find("\"v\":", key));
  // Lets go of the first run's driver and adapter before the restart; neither is used again.
  driver = nullptr;
  service.reset();
  tw().Restart();
  SavedData::Init(true);
  // Finding the saved file makes this a later run, and the count read back must be the 1 from
  // before the restart, not the default 0.
  EXPECT_FALSE(SavedData::first_run);
  EXPECT_EQ(SavedData::GetInt(AnalyticsHelper::TOTAL_ADS_SHOWED_SAVE_KEY, 0), 1);
}

}  // namespace
