/*
 * Drives the static ad mediator frame by frame against scripted adapters and checks its states,
 * placements, loads, shows and reports. A test registers adapters with Network, adds placements
 * with Place and then calls Start, which initializes the mediator, marks the configuration as
 * loaded and steps frames. Arrangements that the reading must see therefore come before Start.
 * Time moves only through Step and StepSeconds, and on each frame a driver component runs the
 * mediator's Update. The mediator, configuration and privacy values are static, so the fixture,
 * and tests with several rows, put them back between runs.
 */
#include "kit/ads/ad_services.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/core/object.h"
#include "kit/ads/ad_location.h"
#include "kit/foundation/app_config/app_config.h"
#include "kit/foundation/gui/debug_error_text.h"
#include "kit/foundation/privacy_settings/privacy_settings.h"
#include "kit/tests/support/kit_ads_fixture.h"
#include "kit/tests/support/recording_wimo_pulse_listener.h"
#include "kit/tests/support/scripted_ad_service.h"

namespace WimoWORKS::testing {
namespace {

// Runs the mediator's per-frame step on every frame (held steps run none).
class MediatorDriver : public engine::Component {
 public:
  const char* TypeName() const override { return "MediatorDriver"; }
  void Update() override { AdServices::Update(); }
};

// A scripted adapter that can be told to throw, and whose show never ends by
// itself (no adapter watchdog), so only the mediator ends it.
class FaultyAdapter : public ScriptedAdService {
 public:
  explicit FaultyAdapter(int id) : ScriptedAdService(id) {}
  // With every flag off the adapter behaves like ScriptedAdService. The flags are read at each
  // call, so a test may flip them on the adapter that Network returned.
  bool throw_init = false, throw_load = false, throw_show = false, hold_show = false;
  void Init() override {
    if (throw_init) {
      // throw_with_nested stores the exception being handled at that moment, so it has to run
      // inside a catch block. The result is "boom" carrying "inner", and the state test expects a
      // log line for both.
      try {
        throw std::runtime_error("inner");
      } catch (...) {
        std::throw_with_nested(std::runtime_error("boom"));
      }
    }
    ScriptedAdService::Init();
  }
  bool LoadAd(const std::shared_ptr<AdData>& ad, const AdPreferences& p) override {
    if (throw_load) throw std::runtime_error("load failed");
    return ScriptedAdService::LoadAd(ad, p);
  }
  bool ShowAd(const std::shared_ptr<AdData>& ad) override {
    if (throw_show) throw std::runtime_error("show failed");
    if (!hold_show) return ScriptedAdService::ShowAd(ad);
    // The qualified call runs AdService's own ShowAd and leaves out the scripted one, which would
    // time the show. The adapter then marks itself as showing, empties the ad and reports success,
    // so to the mediator this is a normal show that simply goes on.
    AdService::ShowAd(ad);
    state = STATE_SHOWING_AD;
    ad->SetEmpty();
    return true;
  }
  void Update() override {
    // Holding skips the whole scripted Update, so the flag must be cleared again before a test
    // expects shows to end by themselves.
    if (!hold_show) ScriptedAdService::Update();
  }
};

// Holds the reading of the configuration for as long as block is true. It is registered by
// address, so a test keeps it as a local that outlives the frames it steps.
class FixedBlocker : public IAdServiceInitBlocker {
 public:
  bool block = true;
  bool ShouldBlock() override { return block; }
};

// Builds one configured ad. A lower priority number is tried first: of a video with 1 and an
// interstitial with 2, the video leads.
AppConfigAd Ad(int network, const std::string& key, const std::string& type, int priority = 1,
               bool enabled = true) {
  AppConfigAd ad;
  ad.ad_network_id = network;
  ad.key = key;
  ad.type = type;
  ad.priority = priority;
  ad.enabled = enabled;
  return ad;
}

// The helpers are public because the table rows call them from lambdas through an AdServicesTest
// reference. Protected members could not be reached that way from the test classes, which derive
// from this one.
class AdServicesTest : public KitAdsTest {
 protected:
  void SetUp() override {
    KitAdsTest::SetUp();
    PrivacySettings::Reset();
    engine::SceneObject::Create("Mediator")->AddComponent<MediatorDriver>();
    Settings().ads_enabled = true;
    Settings().interstitial_ads_enabled = true;
    Settings().rewarded_ads_enabled = true;
    // With these two values forced placements can be shown right after loading and one after
    // another. The tests of the delays set 30 and 45 themselves before Start.
    Settings().first_ad_delay = -1;
    Settings().next_ad_delay = 0;
    WimoPulseListener::SetListener(&pulse);
  }
  void TearDown() override {
    PrivacySettings::Reset();
    // Both are static and changed by the test of keywords without enabled ads, so they would leak
    // into later tests.
    DebugErrorText::console_open = nullptr;
    DebugErrorText::labelError = DebugErrorText::DEFAULT_TEXT;
    KitAdsTest::TearDown();
    // The volume belongs to the engine, and the last round of the volume test ends muted at 0.
    engine::AudioListener::SetVolume(1);
  }


 public:
  using KitAdsTest::Settings;
  // A registered adapter and its enabled network.
  std::shared_ptr<FaultyAdapter> Network(int id, bool allow_no_comp = true, bool enabled = true) {
    auto adapter = AdService::Create<FaultyAdapter>(id);
    // A load answers after 0.1 s, so the default second in Start is enough to have the ads ready,
    // while Start(0.1f) is meant for tests that look at the reading itself.
    adapter->default_answer.load_seconds = 0.1;
    // The adapter waits here until the mediator takes it over. Both halves are needed: a
    // configured network without its adapter, or a disabled network, leaves the mediator disabled.
    // The title, "Net7" for 7, is the name the error logs use.
    AdServices::unintialized_ad_services.push_back(adapter);
    AppConfigAdNetwork network;
    network.ad_network_id = id;
    network.title = "Net" + std::to_string(id);
    network.settings.enabled = enabled;
    network.settings.allow_no_comp = allow_no_comp;
    AppConfig::ad_networks.push_back(network);
    return adapter;
  }
  // Appends one location per call. Tests rely on this order when they index ad_locations and
  // unique_ads or pop the last placement.
  void Place(const std::string& keyword, std::vector<AppConfigAd> ads) {
    AppConfigLocation location;
    location.keyword = keyword;
    location.ad = std::move(ads);
    AppConfig::ads.push_back(location);
  }
  // Init, the configuration in, and frames until the loads have answered.
  void Start(float seconds = 1) {
    AdServices::Init();
    AppConfig::SetState(AppConfig::STATE_LOADED);
    StepSeconds(seconds);
  }
  std::vector<std::string> Lines(const std::string& fragment) {
    // Returns the matching messages instead of a yes or no, so a test can tell one report from
    // two.
    std::vector<std::string> out;
    for (const std::string& m : logs().Messages())
      if (m.find(fragment) != std::string::npos) out.push_back(m);
    return out;
  }
  int Misconfigurations() {
    int n = 0;
    // rfind with position 0 can match only at the start of the line, so this is a prefix test. The
    // count covers the whole test, as nothing here clears the log.
    for (const std::string& line : *pulse.log)
      if (line.rfind("TrackAdMisconfiguration", 0) == 0) ++n;
    return n;
  }

  RecordingWimoPulseListener pulse;
};

// Each row is a full start from a clean world: reset, defaults, one placement, the row's own
// arrangement, then the frames. A row lists log fragments that must appear exactly once.
TEST_F(AdServicesTest, StateAfterReadingTheConfiguration) {
  struct Case {
    const char* name;
    std::function<void(AdServicesTest&)> arrange;
    int state;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"ads on", [](AdServicesTest& t) { t.Network(7); }, AdServices::STATE_ENABLED,
       {"Initializing AdServices with age over False, age 1, data False", "AdServices.ReadAppConfig 3"}},
      {"ads off", [](AdServicesTest& t) {
         t.Network(7);
         t.Settings().ads_enabled = false;
       },
       AdServices::STATE_DISABLED, {"Initializing AdServices with age over False, age 1, data False"}},
      {"only network disabled", [](AdServicesTest& t) { t.Network(7, true, false); },
       AdServices::STATE_DISABLED, {}},
      {"no adapter", [](AdServicesTest& t) {
         // Network registers both halves; clearing the list leaves a configured network that
         // nobody serves.
         t.Network(7);
         AdServices::unintialized_ad_services.clear();
       },
       AdServices::STATE_DISABLED, {}},
      {"over age without allow_no_comp", [](AdServicesTest& t) {
         t.Network(7, false);
         // The privacy values are static and must be set before Start, since the initializing line
         // prints them: True, 16, True. Together with the missing allow_no_comp they leave no
         // usable network.
         PrivacySettings::age_over_kids_protection_limit = true;
         PrivacySettings::user_age = 16;
         PrivacySettings::consent_to_collect_data = true;
       },
       AdServices::STATE_DISABLED, {"Initializing AdServices with age over True, age 16, data True"}},
      {"throwing Init", [](AdServicesTest& t) { t.Network(7)->throw_init = true; },
       AdServices::STATE_DISABLED,
       {"Failed to add ad service ID: Net7 with error: boom", "Inner Exception: inner"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The reset comes first because it drops the adapters and placements of the row before;
    // without it the rows would add up.
    ResetAdsAndAnalytics();
    PrivacySettings::Reset();
    WimoPulseListener::SetListener(&pulse);
    Settings().ads_enabled = true;
    Place("start", {Ad(7, "k", "interstitial")});
    // Runs after the defaults, so that the "ads off" row can override ads_enabled. The log is
    // cleared afterwards, so the counts belong to this row's start alone.
    c.arrange(*this);
    logs().Clear();
    Start(0.1f);
    EXPECT_EQ(AdServices::state(), c.state);
    for (const std::string& line : c.lines) EXPECT_EQ(Lines(line).size(), 1u) << line;
    // Disabled must also mean that the reading stopped early: the line of the finished reading is
    // absent and no placement was made.
    if (c.state == AdServices::STATE_DISABLED) {
      EXPECT_TRUE(Lines("AdServices.ReadAppConfig 3").empty());
      EXPECT_TRUE(AdServices::ad_locations.empty());
    }
  }
}

// Three gates stand before the reading: collected privacy settings, the init lock and the
// blockers. They are opened one at a time, with frames in between, to show that each one holds on
// its own.
TEST_F(AdServicesTest, PrivacyWaitAndBlockersHoldTheReading) {
  Network(7);
  Place("start", {Ad(7, "k", "interstitial")});
  // What PrivacySettings::WaitForPrivacySettings does to the mediator.
  AdServices::SetState(AdServices::STATE_WAITING_FOR_PRIVACY_SETTINGS);
  PrivacySettings::is_privacy_init_locked = true;
  FixedBlocker blocker;
  AdServices::AddInitBlocker(&blocker);
  // The configuration arrives while the mediator waits for privacy. Neither Init nor the loaded
  // configuration may replace that state.
  Start(0.2f);
  EXPECT_EQ(AdServices::state(), AdServices::STATE_WAITING_FOR_PRIVACY_SETTINGS) << "Init keeps the wait";
  PrivacySettings::is_privacy_settings_collected = true;
  Step(3);
  EXPECT_EQ(AdServices::state(), AdServices::STATE_WAITING_FOR_PRIVACY_SETTINGS) << "locked";
  PrivacySettings::is_privacy_init_locked = false;
  Step(3);
  EXPECT_EQ(AdServices::state(), AdServices::STATE_WAITING_FOR_PRIVACY_SETTINGS) << "blocked";
  blocker.block = false;
  // With the last gate open a single frame is enough to read the configuration and enable the ads.
  Step();
  EXPECT_EQ(AdServices::state(), AdServices::STATE_ENABLED);

  // In LOADING_CONFIG a blocker holds the reading just as well.
  ResetAdsAndAnalytics();
  Settings().ads_enabled = true;
  Network(7);
  Place("start", {Ad(7, "k", "interstitial")});
  blocker.block = true;
  // The blocker is added again because the reset starts the mediator afresh.
  AdServices::AddInitBlocker(&blocker);
  Start(0.2f);
  // Without the privacy wait the mediator gets as far as LOADING_CONFIG and stays there until the
  // blocker lets go.
  EXPECT_EQ(AdServices::state(), AdServices::STATE_LOADING_CONFIG);
  blocker.block = false;
  Step();
  EXPECT_EQ(AdServices::state(), AdServices::STATE_ENABLED);
}

// Four configured entries end as two placements and one ad: "off" is disabled, network 9 has no
// adapter, and both uses of "a" share an object.
TEST_F(AdServicesTest, PlacementsShareOneAdPerNetworkKeyAndType) {
  Network(7);
  Place("start", {Ad(7, "a", "interstitial"), Ad(7, "off", "interstitial", 1, false)});
  Place("between_scenes", {Ad(7, "a", "interstitial"), Ad(9, "x", "video")});
  Start(0.1f);
  ASSERT_EQ(AdServices::ad_locations.size(), 2u) << "disabled and unbound ads leave no placement";
  ASSERT_EQ(AdServices::unique_ads.size(), 1u);
  EXPECT_EQ(AdServices::ad_locations[0]->ad, AdServices::ad_locations[1]->ad);
  // The ad's link back to a placement is weak and points at the last one read, here
  // "between_scenes".
  EXPECT_EQ(AdServices::unique_ads[0]->ad_location.lock(), AdServices::ad_locations[1]);
  EXPECT_EQ(AdServices::ad_services[0]->ads.size(), 1u);
}

// The "slow" ad gets no answer, so the mediator itself has to give up. After 0.1 + 9.8 = 9.9 s the
// ad is still loading; it then turns empty within 60 frames, and the next attempt comes between
// 2.9 and 3.1 s later.
TEST_F(AdServicesTest, PreloadTimesOutBacksOffAndRespectsTheAttemptLimit) {
  auto adapter = Network(7);
  adapter->Script("slow", ScriptedAnswer{ScriptedAnswer::Load::Never});
  // back() is the network that Network has just added. The value has to be set before Start,
  // because the reading carries it into max_attempts of the panel ad.
  AppConfig::ad_networks.back().settings.max_panel_attempts = 0;
  Place("start", {Ad(7, "slow", "interstitial")});
  Place("map_panel", {Ad(7, "never", "panel")});
  Start(0.1f);
  const AdData& slow = *AdServices::unique_ads[0];
  EXPECT_EQ(slow.state, AdData::STATE_LOADING);
  StepSeconds(9.8f);
  EXPECT_EQ(slow.state, AdData::STATE_LOADING);
  // Stops on the first frame after the time-out, so that the wait for the retry is measured from
  // there. The bound keeps a load that is never given up from hanging the test.
  for (int i = 0; i < 60 && slow.state == AdData::STATE_LOADING; ++i) Step();
  EXPECT_EQ(slow.state, AdData::STATE_EMPTY);
  EXPECT_EQ(slow.attempt, 1);
  // Forgets the first request, so that any entry from here on is a retry.
  adapter->calls.clear();
  StepSeconds(2.9f);
  EXPECT_TRUE(adapter->calls.empty());
  StepSeconds(0.2f);
  EXPECT_EQ(adapter->calls, (std::vector<std::string>{"LoadAd slow"}));
  EXPECT_EQ(AdServices::unique_ads[1]->max_attempts, 0);
  EXPECT_EQ(AdServices::unique_ads[1]->state, AdData::STATE_EMPTY) << "a reached limit is never asked";
}

// One pass asks for both ads. The exception from network 7 must not keep network 8 from being
// asked, so "b" ends up loaded.
TEST_F(AdServicesTest, AThrowingLoadIsLoggedAndThePassGoesOn) {
  Network(7)->throw_load = true;
  Network(8);
  Place("start", {Ad(7, "a", "interstitial"), Ad(8, "b", "interstitial")});
  Start(0.5f);
  EXPECT_FALSE(Lines("Failed to load ad from ad service ID: Net7 with error: std::runtime_error: load failed").empty());
  EXPECT_EQ(AdServices::unique_ads[1]->state, AdData::STATE_LOADED);
}

// The scripted show lasts 1 s and ends as not completed. The ad finished callback must pass on
// that false, and do so once.
TEST_F(AdServicesTest, AShowEndsWithTheAdaptersResultOnce) {
  auto adapter = Network(7);
  adapter->default_answer.on_screen_seconds = 1;
  adapter->default_answer.completed = false;
  Place("start", {Ad(7, "a", "interstitial")});
  Settings().next_ad_delay = 45;
  Start();
  // A list, not a flag: a callback that fires twice would leave two entries.
  std::vector<bool> answers;
  ASSERT_TRUE(AdServices::ShowAd(AdLocation::KEYWORD_START, [&](bool c) { answers.push_back(c); }));
  EXPECT_EQ(AdServices::state(), AdServices::STATE_SHOWING_AD);
  EXPECT_EQ(Lines("AdServices.ShowAd, service: 7, no_comp: False, data: False").size(), 1u);
  // The show takes about one of these two seconds, so roughly one second of the 45 has run off,
  // leaving about 44 and thus passing the check for at least 43.
  StepSeconds(2);
  EXPECT_EQ(answers, (std::vector<bool>{false}));
  EXPECT_EQ(AdServices::state(), AdServices::STATE_ENABLED);
  EXPECT_FALSE(AdServices::active_service);
  EXPECT_GE(AdServices::forced_ads_timeout, 43) << "next_ad_delay after a show";
  EXPECT_FALSE(AdServices::CanShowAd(AdLocation::KEYWORD_START));
}

// Checks that an old result is not handed out again. The first show leaves ad_completed true, and
// the two rounds after it end without an answer from the adapter, so their callbacks must get
// false.
TEST_F(AdServicesTest, TheWatchdogAndDisabledAnswerWithFalseAfterACompletedShow) {
  auto adapter = Network(7);
  Place("forced", {Ad(7, "a", "interstitial")});
  Start();
  // A first show that completes.
  ASSERT_TRUE(AdServices::ShowAd(AdLocation::KEYWORD_BRANCH_END, nullptr));
  StepSeconds(13);
  // Makes sure the stale true is really there; without it the rounds below would prove nothing.
  ASSERT_TRUE(AdServices::ad_completed);
  // Time for the ad, used up by the show, to load again.
  StepSeconds(1);

  for (bool by_disabling : {false, true}) {
    SCOPED_TRACE(by_disabling ? "disabled" : "watchdog");
    // Set only now, because the first show had to finish by itself.
    adapter->hold_show = true;
    std::vector<bool> answers;
    ASSERT_TRUE(AdServices::ShowAd(AdLocation::KEYWORD_BRANCH_END, [&](bool c) { answers.push_back(c); }));
    if (by_disabling) {
      AdServices::SetState(AdServices::STATE_DISABLED);
      Step(3);
    } else {
      // After 59.5 s the show is still running and one second later it is over, so the mediator's
      // limit lies between 59.5 and 60.5 s.
      StepSeconds(59.5f);
      EXPECT_EQ(AdServices::state(), AdServices::STATE_SHOWING_AD);
      StepSeconds(1);
      EXPECT_EQ(AdServices::state(), AdServices::STATE_ENABLED);
      EXPECT_TRUE(AdServices::active_service) << "the watchdog leaves the active adapter";
      Step(3);
    }
    EXPECT_EQ(answers, (std::vector<bool>{false}));
    // Back to a usable state for the next round.
    adapter->state = AdService::STATE_ENABLED;
    adapter->hold_show = false;
    AdServices::active_service = nullptr;
    AdServices::SetState(AdServices::STATE_ENABLED);
    StepSeconds(1);
  }
}

// The delay is 30 s. After the one second of Start the forced placement is closed; 29.5 s later,
// at 30.5 s, it is open. "movie_theater" is open from the start.
TEST_F(AdServicesTest, FirstAdDelayKeepsForcedPlacementsClosed) {
  Network(7);
  Place("between_scenes", {Ad(7, "a", "interstitial")});
  Place("movie_theater", {Ad(7, "v", "video")});
  Settings().first_ad_delay = 30;
  Start();
  logs().Clear();
  EXPECT_FALSE(AdServices::CanShowAd(AdLocation::KEYWORD_BETWEEN_SCENES));
  EXPECT_TRUE(AdServices::CanShowAd(AdLocation::KEYWORD_MOVIE_THEATER)) << "not forced";
  // A refusal because of the delay is normal and must not write to the log.
  EXPECT_TRUE(logs().entries().empty());
  StepSeconds(29.5f);
  EXPECT_TRUE(AdServices::CanShowAd(AdLocation::KEYWORD_BETWEEN_SCENES));
}

// Needs neither adapter nor configuration. The exception must stay inside
// InvokeAdFinishedCallback, and the callback must be cleared although it threw, or it would be
// called again at the end of a later show.
TEST_F(AdServicesTest, AThrowingCallbackIsLoggedAndCleared) {
  AdServices::onAdFinishedCallback = [](bool) { throw std::runtime_error("callback broke"); };
  AdServices::InvokeAdFinishedCallback();
  EXPECT_TRUE(logs().Contains("callback broke"));
  EXPECT_FALSE(AdServices::onAdFinishedCallback);
}

TEST_F(AdServicesTest, KeywordChecks) {
  // In the full edition "reward_coins" is closed, while "movie_theater" and "start_panel" stay
  // open. In the free edition a placement is open if at least one ready ad has its type switched
  // on: "mix" survives the loss of either switch but not of both.
  struct Case {
    const char* keyword;
    bool full_edition, interstitials_on, rewarded_on, can_show;
  };
  // "mix" holds a ready video of priority 1 and a ready interstitial of priority 2.
  const std::vector<Case> cases = {
      {"reward_coins", true, true, true, false},   {"movie_theater", true, true, true, true},
      {"start_panel", true, true, true, true},     {"reward_coins", false, true, true, true},
      {"reward_coins", false, true, false, false}, {"mix", false, true, false, true},
      {"mix", false, false, true, true},           {"mix", false, false, false, false},
  };
  // The three uses of "v" share one ad, so a single load makes all of them ready. No row shows an
  // ad, so everything stays loaded for the next one.
  Network(7);
  Place("reward_coins", {Ad(7, "v", "video")});
  Place("movie_theater", {Ad(7, "v", "video")});
  Place("start_panel", {Ad(7, "p", "panel")});
  Place("mix", {Ad(7, "v", "video", 1), Ad(7, "i", "interstitial", 2)});
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keyword) + (c.full_edition ? " full" : "") +
                 (c.interstitials_on ? "" : " no interstitials") + (c.rewarded_on ? "" : " no rewarded"));
    // The edition and both switches are looked at when CanShowAd is called, so they can change
    // after Start.
    AppConfig::bundle_id_postfix = c.full_edition ? ".full" : ".free";
    Settings().interstitial_ads_enabled = c.interstitials_on;
    Settings().rewarded_ads_enabled = c.rewarded_on;
    EXPECT_EQ(AdServices::CanShowAd(AdLocationKeyword(c.keyword)), c.can_show);
    // The selection ignores the type switches: the video is tried first.
    if (std::string(c.keyword) == "mix") {
      auto selected = AdServices::SelectLocations("mix");
      ASSERT_EQ(selected.size(), 2u);
      EXPECT_EQ(selected[0]->ad->type, "video");
    }
  }
  // The postfix is static; left at ".full" it would close rewarded placements in later tests.
  AppConfig::bundle_id_postfix = AppConfig::BUNDLE_ID_POSTFIX_FREE;
}

// Rotation puts its networks first, one per selection, and then priorities decide. With (17) the
// first selection leads with 17 and the next two with 7, whose ad has priority 1. With (7, 17, 4)
// each of the three selections leads with the next entry.
TEST_F(AdServicesTest, SelectionOrderAndRotation) {
  struct Case {
    const char* name;
    std::vector<int> rotation;  // empty: none configured
    std::vector<int> expected_first;  // the network shown first, per show
  };
  const std::vector<Case> cases = {
      {"priorities only", {}, {7, 7, 7}},
      {"rotation (17)", {17}, {17, 7, 7}},
      {"rotation (7, 17, 4)", {7, 17, 4}, {7, 17, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetAdsAndAnalytics();
    Settings().ads_enabled = Settings().interstitial_ads_enabled = true;
    Settings().first_ad_delay = -1;
    for (int id : {7, 17, 4}) Network(id)->default_answer.on_screen_seconds = 0.2;
    // Listed out of priority order on purpose. 7 has priority 1; 17 and 4 tie at 5 and keep this
    // order, so the plain result is 7, 17, 4.
    Place("movie_theater", {Ad(17, "b", "interstitial", 5), Ad(4, "c", "interstitial", 5),
                            Ad(7, "a", "interstitial", 1)});
    if (!c.rotation.empty()) {
      AppConfigAdPriorities priorities;
      priorities.type = "interstitial";
      priorities.ad_networks = c.rotation;
      // Replaces the whole list, so "interstitial" is the only type that has a rotation.
      Settings().ad_priorities = {priorities};
    }
    Start();
    for (int expected : c.expected_first) {
      // The selection itself moves the rotation on: nothing is shown in this loop, yet the
      // expected first network changes.
      auto selected = AdServices::SelectLocations("movie_theater");
      ASSERT_EQ(selected.size(), 3u);
      EXPECT_EQ(selected[0]->ad->ad_network_id, expected);
      // The rest stays in priority order, configuration order on ties.
      if (c.rotation.empty()) {
        EXPECT_EQ(selected[1]->ad->ad_network_id, 17);
      }
    }
  }
}

// Network 7 has the better priority and is tried first. Its exception is logged once, and the same
// ShowAd call goes on to network 8 and still returns true.
TEST_F(AdServicesTest, AThrowingAdapterIsSkippedAndTheNextShows) {
  Network(7)->throw_show = true;
  Network(8);
  Place("movie_theater", {Ad(7, "a", "video", 1), Ad(8, "b", "video", 2)});
  Start();
  ASSERT_TRUE(AdServices::ShowAd(AdLocation::KEYWORD_MOVIE_THEATER));
  EXPECT_EQ(Lines("Failed to show ad from ad service ID: Net7 with error: show failed").size(), 1u);
  EXPECT_EQ(AdServices::active_service->service_id, 8);
}

TEST_F(AdServicesTest, InGameShowsStayEnabledAndStoreNoCallback) {
  Network(7);
  Place("in_game", {Ad(7, "g", "in_game")});
  Start();
  // Inactive, so the unit does not take the ad for itself when enabled.
  engine::SceneObject* o = engine::SceneObject::Create("Unit");
  o->SetActive(false);
  auto* unit = o->AddComponent<InGameAdUnit>();
  // An in-game show needs to know which unit displays the ad, so the unit travels in the
  // parameters.
  AdShowParameters parameters{engine::Ref<InGameAdUnit>(unit)};
  // A real callback is passed, so finding onAdFinishedCallback empty afterwards means that it was
  // not stored.
  ASSERT_TRUE(AdServices::ShowAd(AdLocation::KEYWORD_IN_GAME, [](bool) {}, &parameters));
  EXPECT_EQ(AdServices::state(), AdServices::STATE_ENABLED);
  EXPECT_FALSE(AdServices::onAdFinishedCallback);
  EXPECT_TRUE(Lines("AdServices.ShowAd").empty());
}

// Start is not called, so the events have to reach an adapter that has not been initialized yet.
TEST_F(AdServicesTest, InGameUnitsRaiseTheirEventsOncePerChange) {
  auto adapter = Network(7);
  auto* unit = engine::SceneObject::Create("Unit")->AddComponent<InGameAdUnit>();
  AdServices::RemoveInGameAdUnit(unit);  // the unit registered itself when enabled
  // Drops the events of the unit's own registration and removal. Adding twice and removing twice
  // must then give one event each.
  adapter->calls.clear();
  for (int i = 0; i < 2; ++i) AdServices::AddInGameAdUnit(unit);
  EXPECT_EQ(AdServices::GetInGameAdUnits().size(), 1u);
  for (int i = 0; i < 2; ++i) AdServices::RemoveInGameAdUnit(unit);
  EXPECT_EQ(adapter->calls, (std::vector<std::string>{"OnAddInGameAdUnit", "OnRemoveInGameAdUnit"}));
  EXPECT_TRUE(AdServices::GetInGameAdUnits().empty());
}

// The placement is configured, but its only ad is disabled. Each CanShowAd call logs the error and
// tracks it again, so two calls give two of both.
TEST_F(AdServicesTest, AKeywordWithoutEnabledAdsIsReportedOnEveryMiss) {
  Network(7);
  Place("start", {Ad(7, "a", "interstitial")});
  Place("tool_unlock", {Ad(7, "v", "video", 1, false)});
  Start();
  // Stands in for an open console while the error label is checked; TearDown removes it.
  DebugErrorText::console_open = [] { return true; };
  for (int i = 0; i < 2; ++i) EXPECT_FALSE(AdServices::CanShowAd(AdLocation::KEYWORD_TOOL_UNLOCK));
  EXPECT_EQ(Lines("App config does not contain any enabled ads for 'tool_unlock' keyword").size(), 2u);
  EXPECT_EQ(Misconfigurations(), 2);
  EXPECT_EQ(DebugErrorText::labelError, "Ad Services Error. Check Console!");
  // Missing from the configuration, or merely not loaded: nothing reported.
  EXPECT_FALSE(AdServices::CanShowAd(AdLocation::KEYWORD_TIMED_GIFT));
  EXPECT_EQ(Misconfigurations(), 2);
}

// "us;DE" is a list split at the semicolon and compared without regard to case, so "de" and "US"
// both get 2. "fr" falls back to the "ALL" entry with 1, and network 8, which has no rates, gives
// no value.
TEST_F(AdServicesTest, ImpressionRateByCountry) {
  AppConfigSettingsAdImpressionRateByNetwork by_network;
  by_network.ad_service_id = 7;
  AppConfigAdImpressionRate pair, all;
  pair.country = "us;DE";
  pair.video = 2;
  all.country = "ALL";
  all.video = 1;
  by_network.rates_by_country = {pair, all};
  Settings().ad_rates_by_ad_network = {by_network};
  struct Case {
    const char* country;
    int id;
    std::optional<double> video;
  };
  for (const Case& c : {Case{"de", 7, 2}, Case{"US", 7, 2}, Case{"fr", 7, 1}, Case{"de", 8, std::nullopt}}) {
    SCOPED_TRACE(c.country);
    auto rate = AdServices::GetAdImpressionRate(c.country, c.id);
    ASSERT_EQ(rate.has_value(), c.video.has_value());
    if (rate) {
      EXPECT_EQ(rate->video, *c.video);
    }
  }
  // Without the "ALL" entry a country that is not listed has no rate, even for a known network.
  Settings().ad_rates_by_ad_network[0].rates_by_country = {pair};
  EXPECT_FALSE(AdServices::GetAdImpressionRate("fr", 7));
}

// While a show runs the volume is 0 in both rounds. Afterwards it must return to what the mute
// switch asks for, 1 or 0, and not simply to 1.
TEST_F(AdServicesTest, TheVolumeFollowsTheActiveShowAndTheMuteSwitch) {
  auto adapter = Network(7);
  adapter->hold_show = true;
  Place("movie_theater", {Ad(7, "a", "video")});
  Start();
  for (bool muted : {false, true}) {
    SCOPED_TRACE(muted ? "muted" : "not muted");
    AdServices::game_sounds_muted = muted;
    Step();
    EXPECT_EQ(engine::AudioListener::volume(), muted ? 0 : 1);
    ASSERT_TRUE(AdServices::ShowAd(AdLocation::KEYWORD_MOVIE_THEATER));
    Step();
    EXPECT_EQ(engine::AudioListener::volume(), 0);
    // The adapter is held, so the test ends the show itself; the mediator gets two frames to
    // react.
    adapter->AdCompleted(true);
    Step(2);
    EXPECT_EQ(AdServices::state(), AdServices::STATE_ENABLED);
    EXPECT_EQ(engine::AudioListener::volume(), muted ? 0 : 1);
    // Lets the ad load again before the next round.
    StepSeconds(0.5f);
  }
}

// A re-read must reuse the ads it already has. If it hooked up a kept ad a second time, one failed
// load would be counted twice and the last check would see 3 instead of 2.
TEST_F(AdServicesTest, ASecondReadingGivesTheSameListsAndOneFailureCountsOnce) {
  auto adapter = Network(7);
  adapter->Script("empty", ScriptedAnswer{ScriptedAnswer::Load::NoFill});
  adapter->Script("slow", ScriptedAnswer{ScriptedAnswer::Load::Never});
  Place("start", {Ad(7, "a", "interstitial")});
  Place("between_scenes", {Ad(7, "a", "interstitial"), Ad(7, "empty", "video")});
  Place("map_panel", {Ad(7, "slow", "panel")});
  Start(1);
  // Copies the shared pointers, so the comparison after the re-read is about the same objects and
  // not about equal contents.
  auto ads = AdServices::unique_ads;
  const size_t locations = AdServices::ad_locations.size();
  ASSERT_EQ(ads.size(), 3u);
  ASSERT_EQ(ads[1]->attempt, 1);

  // The console's re-read, with one placement gone from the configuration.
  AppConfig::ads.pop_back();
  AdServices::SetState(AdServices::STATE_LOADING_CONFIG);
  Step();
  ASSERT_EQ(AdServices::state(), AdServices::STATE_ENABLED);
  EXPECT_EQ(AdServices::ad_locations.size(), locations - 1);
  EXPECT_EQ(AdServices::unique_ads, (std::vector<std::shared_ptr<AdData>>{ads[0], ads[1]}))
      << "kept ads keep their objects and load state";
  EXPECT_EQ(adapter->ads.size(), 2u);
  EXPECT_EQ(ads[0]->state, AdData::STATE_LOADED);
  StepSeconds(3.2f);  // the video's retry fails once more
  EXPECT_EQ(ads[1]->attempt, 2);
}

}  // namespace
}  // namespace WimoWORKS::testing
