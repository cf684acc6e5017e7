/*
 * Checks SuperAwesomeWrapper against a scripted SuperAwesome SDK, through the AdAdapterTest
 * fixture that the SuperAwesome struct supplies with types and configuration. A record's key is a
 * semicolon list of placement ids: loading picks one at random, showing takes the first one the
 * SDK has ready. The SDK answers with event codes, which the adapter acts on according to its own
 * state; tests let Step deliver them after a real load or show, or send them directly with Raise.
 * Screen size, random seed and age flag are global, so they are set before the calls that read
 * them.
 */
#include "kit/ads/networks/superawesome/super_awesome_wrapper.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "engine/sdk/superawesome/super_awesome_sdk.h"
#include "engine/standins/full_screen_activity/full_screen_activity.h"
#include "engine/standins/superawesome/super_awesome_stand_in.h"
#include "kit/ads/ad_location.h"
#include "kit/foundation/diagnostics/sdk_debug.h"
#include "kit/foundation/diagnostics/sdk_log_queue.h"
#include "kit/foundation/privacy_settings/privacy_settings.h"
#include "kit/tests/support/ad_adapter_fixture.h"

namespace {

using engine::standins::FullScreenActivity;
using engine::standins::SuperAwesomeStandIn;
using WimoWORKS::AdData;
using WimoWORKS::AdLocation;
using WimoWORKS::AdPreferences;
using WimoWORKS::AdService;
using WimoWORKS::AppConfigAdNetwork;
using WimoWORKS::PrivacySettings;
using WimoWORKS::SAEvent;
using WimoWORKS::SDKDebug;
using WimoWORKS::SuperAwesomeWrapper;
using WimoWORKS::Trackers;
using Ids = std::vector<int>;

struct SuperAwesome {
  using Wrapper = SuperAwesomeWrapper;
  using StandIn = SuperAwesomeStandIn;
  using Sdk = engine::sdk::superawesome::SuperAwesomeSdk;
  static constexpr int kService = AdService::SERVICE_SUPER_AWESOME;
  static AppConfigAdNetwork Network() {
    AppConfigAdNetwork n;
    n.ad_network_id = AdService::SERVICE_SUPER_AWESOME;
    n.title = "SuperAwesome";
    n.settings.key1 = "child_app";
    n.settings.key1_no_comp = "older_app";
    return n;
  }
  static std::vector<Trackers> Recorded() {
    // Three trackers are recorded because an interstitial's impression reaches them at different
    // moments: firebase and singular at the load, wimopulse at the show.
    return {Trackers::firebase, Trackers::singular, Trackers::wimopulse};
  }
};

class SuperAwesomeTest : public WimoWORKS::testing::AdAdapterTest<SuperAwesome> {
 protected:
  void SetUp() override {
    AdAdapterTest::SetUp();
    // The screen size is global and read at init, so a fixed landscape size keeps one test's
    // rotation out of the next.
    engine::Screen::SetResolution(1280, 720);
  }
  size_t LogLines() const {
    size_t n = 0;
    for (auto it = SDKDebug::logQueue.begin(); it != SDKDebug::logQueue.end(); ++it) ++n;
    return n;
  }
};

TEST_F(SuperAwesomeTest, PlacementIdTextsSplitOnEverySemicolonAndUnparsablePiecesBecomeZero) {
  struct Row {
    std::string key;
    Ids ids;
  };
  // A piece has to parse as a whole: 12x gives 0, not 12, and 99999999999 does not fit an int and
  // gives 0 too. Signs and surrounding spaces are accepted. A lone semicolon splits into two empty
  // pieces, hence two zeros, while an empty text gives no ids at all.
  const Row rows[] = {
      {"101;102;abc", {101, 102, 0}}, {"5", {5}},          {";", {0, 0}},
      {"-7;+8; 9 ", {-7, 8, 9}},      {"12x;99999999999", {0, 0}}, {"", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    AdData ad(3, row.key, "", AdData::TYPE_INTERSTITIAL, {});
    EXPECT_EQ(SuperAwesomeWrapper::PlacementIds(ad), row.ids);
  }
  EXPECT_EQ(SuperAwesomeWrapper::ParseStringArrToIntArr(nullptr), Ids{});
  // An older user's list comes from key_no_comp.
  PrivacySettings::age_over_kids_protection_limit = true;
  // The two lists share no id, so the result shows which field was read.
  AdData older(3, "1;2", "30481;30482", AdData::TYPE_VIDEO, {});
  EXPECT_EQ(SuperAwesomeWrapper::PlacementIds(older), (Ids{30481, 30482}));
}

TEST_F(SuperAwesomeTest, InitSetsTheOrientationOnceAndTheCloseButtonByTheConfiguration) {
  struct Row {
    int w, h;
    bool skipable;
    const char* orientation;
    const char* close_button;
  };
  // Portrait needs a height greater than the width; the square 800 by 800 screen falls to
  // landscape. The skipable flag decides between a close button with a warning and a disabled one.
  const Row rows[] = {
      {720, 1280, false, "setOrientationPortrait", "SAVideoAd.disableCloseButton()"},
      {1280, 720, true, "setOrientationLandscape", "SAVideoAd.enableCloseButtonWithWarning()"},
      {800, 800, false, "setOrientationLandscape", "SAVideoAd.disableCloseButton()"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.orientation);
    sdk->Reset();
    engine::Screen::SetResolution(row.w, row.h);
    Settings().super_awesome_skipable_ads = row.skipable;
    Start();
    const std::string o = row.orientation;
    // The whole list is compared, so the order counts as well: init comes before either format is
    // set up, and setting the callback is the last step for each format.
    EXPECT_EQ(sdk->Lines(), (std::vector<std::string>{
                                "AwesomeAds.init(true)",
                                "SAInterstitialAd." + o + "()",
                                "SAVideoAd." + o + "()",
                                "SAInterstitialAd.setConfigurationProduction()",
                                "SAInterstitialAd.disableTestMode()",
                                "SAInterstitialAd.setCallback()",
                                "SAVideoAd.setConfigurationProduction()",
                                "SAVideoAd.disableTestMode()",
                                row.close_button,
                                "SAVideoAd.setCallback()",
                            }));
    EXPECT_EQ(adapter->state, AdService::STATE_ENABLED);
    // A later rotation changes nothing.
    sdk->ClearLog();
    // Width and height are swapped and an ad is loaded; no new orientation call may follow, as the
    // orientation is fixed at init.
    engine::Screen::SetResolution(row.h, row.w);
    auto ad = Loaded(AdData::TYPE_INTERSTITIAL, "7");
    EXPECT_TRUE(sdk->LinesOf("setOrientationPortrait").empty());
    EXPECT_TRUE(sdk->LinesOf("setOrientationLandscape").empty());
    adapter.reset();
  }
}

TEST_F(SuperAwesomeTest, WithoutAnAppKeyOrSdkTheAdapterStaysDisabled) {
  AppConfigAdNetwork no_key = Network();
  no_key.settings.key1.clear();
  for (bool installed : {true, false}) {
    SCOPED_TRACE(installed);
    sdk->Reset();
    engine::sdk::superawesome::SuperAwesomeSdk::Install(installed ? sdk : nullptr);
    // Each pass lacks one thing: the key while the SDK is installed, or the SDK while the
    // configuration is complete. The Init line is logged in both, so it does not prove a
    // successful start.
    Start(installed ? no_key : Network());
    EXPECT_TRUE(Logged("SuperAwesome: Init"));
    EXPECT_EQ(adapter->state, AdService::STATE_DISABLED);
    auto ad = Ad(AdData::TYPE_INTERSTITIAL, "1");
    EXPECT_FALSE(adapter->LoadAd(ad, AdPreferences::DefaultSettings()));
    EXPECT_EQ(ad->state, AdData::STATE_EMPTY);
    EXPECT_TRUE(sdk->Lines().empty());
    adapter.reset();
  }
  // The older user's key decides for an older user.
  PrivacySettings::age_over_kids_protection_limit = true;
  // The child key is still filled here; the adapter must not fall back on it.
  AppConfigAdNetwork older_missing = Network();
  older_missing.settings.key1_no_comp.clear();
  // The loop's last pass left no SDK installed. Without this call the adapter would be disabled
  // for that reason, and the missing older key would not be tested.
  engine::sdk::superawesome::SuperAwesomeSdk::Install(sdk);
  Start(older_missing);
  EXPECT_EQ(adapter->state, AdService::STATE_DISABLED);
}

TEST_F(SuperAwesomeTest, SeededLoadsReachEveryIdOfTheList) {
  Start();
  std::set<int> loaded;
  auto ad = Ad(AdData::TYPE_VIDEO, "101;102;abc");
  // A fixed seed makes the 60 picks repeatable, so the check that every id turned up does not
  // depend on chance.
  engine::Random::InitState(99);
  for (int i = 0; i < 60; ++i) {
    // LoadAd refuses a record that is not empty, so it is put back by hand before each load.
    ad->state = AdData::STATE_EMPTY;
    ASSERT_TRUE(adapter->LoadAd(ad, AdPreferences::DefaultSettings()));
    // The load is the newest SDK call, and its first argument is the picked id. The unparsable abc
    // takes part as id 0.
    loaded.insert(sdk->Calls().back().args[0].AsInt());
  }
  EXPECT_EQ(loaded, (std::set<int>{0, 101, 102}));
  EXPECT_TRUE(Logged("SuperAwesome: Load Video ad with key: 101"));

  // The same seed gives the same picks.
  auto picks = [&] {
    engine::Random::InitState(5);
    std::vector<int> out;
    for (int i = 0; i < 8; ++i) out.push_back(adapter->SelectKeyForLoad(*ad));
    return out;
  };
  EXPECT_EQ(picks(), picks());
  auto single = Ad(AdData::TYPE_INTERSTITIAL, "5");
  for (int i = 0; i < 5; ++i) EXPECT_EQ(adapter->SelectKeyForLoad(*single), 5);
}

TEST_F(SuperAwesomeTest, LoadRefusesOtherRecordsAndAnAbsentKeyIsLoggedNotRead) {
  Start();
  auto panel = Ad(AdData::TYPE_PANEL, "1");
  EXPECT_FALSE(adapter->LoadAd(panel, AdPreferences::DefaultSettings()));
  auto busy = Ad(AdData::TYPE_INTERSTITIAL, "1");
  busy->state = AdData::STATE_LOADING;
  EXPECT_FALSE(adapter->LoadAd(busy, AdPreferences::DefaultSettings()));
  EXPECT_TRUE(sdk->LinesOf("load").empty());
  EXPECT_EQ(panel->state, AdData::STATE_EMPTY);

  engine::testing::LogCapture platform;
  // An empty key yields no ids, so there is nothing to pick. The adapter logs the exception,
  // refuses the load, leaves the record empty and makes no load call to the SDK.
  auto absent = Ad(AdData::TYPE_INTERSTITIAL, "");
  EXPECT_FALSE(adapter->LoadAd(absent, AdPreferences::DefaultSettings()));
  EXPECT_EQ(absent->state, AdData::STATE_EMPTY);
  EXPECT_TRUE(platform.Contains("SuperAwesome: LoadAd exception: "));
  EXPECT_TRUE(sdk->LinesOf("load").empty());
}

TEST_F(SuperAwesomeTest, AShowTakesTheFirstReadyIdElseZeroAndEmptiesTheRecord) {
  Start();
  struct Row {
    std::set<int> ready;
    int chosen;
  };
  // The key 101;102;abc is the list 101, 102, 0, tried in that order. With 102 alone ready, the
  // first entry is skipped. The last two rows both choose 0, once because id 0 is ready and once
  // because nothing is; of these two, only the former may be played.
  const Row rows[] = {{{101, 102}, 101}, {{102}, 102}, {{0}, 0}, {{}, 0}};
  for (const char* type : {AdData::TYPE_INTERSTITIAL, AdData::TYPE_VIDEO}) {
    const bool video = std::string(type) == AdData::TYPE_VIDEO;
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(type) + " chosen " + std::to_string(row.chosen));
      sdk->Reset();
      Start();
      auto ad = Ad(type, "101;102;abc");
      ad->state = AdData::STATE_LOADED;
      for (int id : row.ready) sdk->SetAvailable(video, id, true);
      EXPECT_EQ(adapter->SelectKeyForShow(*ad), row.chosen);
      sdk->ClearLog();
      const bool shown = adapter->ShowAd(ad);
      EXPECT_EQ(shown, !row.ready.empty());
      if (shown) {
        EXPECT_EQ(sdk->LinesOf("play"),
                  std::vector<std::string>{std::string(video ? "SAVideoAd" : "SAInterstitialAd") +
                                           ".play(" + std::to_string(row.chosen) + ")"});
        EXPECT_EQ(adapter->state, AdService::STATE_SHOWING_AD);
        EXPECT_TRUE(Logged(std::string("SuperAwesome: Show ") +
                           (video ? "Video" : "Interstitial") +
                           " ad with key: " + std::to_string(row.chosen)));
      } else {
        // A refused show still empties the record. LoadAd takes only empty records, so this is
        // what lets a stale one be loaded again.
        EXPECT_EQ(ad->state, AdData::STATE_EMPTY);
        EXPECT_EQ(adapter->state, AdService::STATE_ENABLED);
        EXPECT_TRUE(sdk->LinesOf("play").empty());
      }
      for (int i = 0; i < 3000 && FullScreenActivity::IsActive(); ++i) Step();
      Step(2);
      adapter.reset();
    }
  }
}

TEST_F(SuperAwesomeTest, AnAnswerInsideLoadLeavesTheRecordLoaded) {
  // The SDK calls back before its load call returns. The adapter therefore has to set the loading
  // state before that call; setting it afterwards would overwrite the loaded state.
  sdk->script.answer_inside_load = true;
  Start();
  for (const char* type : {AdData::TYPE_INTERSTITIAL, AdData::TYPE_VIDEO}) {
    SCOPED_TRACE(type);
    auto ad = Ad(type, "42");
    ASSERT_TRUE(adapter->LoadAd(ad, AdPreferences::DefaultSettings()));
    EXPECT_EQ(ad->state, AdData::STATE_LOADED);
    // Runs past the load timeout, which must not reset a record that has already been answered.
    StepSeconds(AdData::LOAD_TIMEOUT_SECONDS + 1);
    EXPECT_EQ(ad->state, AdData::STATE_LOADED);
  }
}

// The events of each code, by the adapter's state, for both formats.
TEST_F(SuperAwesomeTest, EventCodesActByTheAdaptersState) {
  struct Row {
    SAEvent code;
    int adapter_state;
    int record_state_after;  // -1: unchanged
    bool logs;
    int state_after;
  };
  const int E = AdData::STATE_EMPTY, L = AdData::STATE_LOADED, U = -1;
  const int on = AdService::STATE_ENABLED, showing = AdService::STATE_SHOWING_AD;
  // Load answers change the record and leave the adapter alone. Failed to show, ended and closed
  // act only during a show: with the adapter enabled they neither log nor change anything. Ended
  // logs but leaves the show running; failed to show and closed return the adapter to enabled, and
  // of the two only closed empties the record. Paused, playing and code 11 have no effect.
  const Row rows[] = {
      {SAEvent::adLoaded, on, L, true, on},
      {SAEvent::adEmpty, on, E, true, on},
      {SAEvent::adFailedToLoad, on, E, true, on},
      {SAEvent::adAlreadyLoaded, on, L, true, on},
      {SAEvent::adShown, showing, U, true, showing},
      {SAEvent::adFailedToShow, showing, U, true, on},
      {SAEvent::adFailedToShow, on, U, false, on},
      {SAEvent::adClicked, on, U, true, on},
      {SAEvent::adEnded, showing, U, true, showing},
      {SAEvent::adEnded, on, U, false, on},
      {SAEvent::adClosed, showing, E, true, on},
      {SAEvent::adClosed, on, U, false, on},
      {SAEvent::adPaused, showing, U, false, showing},
      {SAEvent::adPlaying, showing, U, false, showing},
      {static_cast<SAEvent>(11), on, U, false, on},
  };
  Start();
  for (bool video : {false, true}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(video ? "video " : "interstitial ") +
                   std::to_string(static_cast<int>(row.code)) + " in state " +
                   std::to_string(row.adapter_state));
      auto ad = Ad(video ? AdData::TYPE_VIDEO : AdData::TYPE_INTERSTITIAL, "77");
      // Starting from loading makes each outcome visible, since the table's results are empty,
      // loaded or unchanged.
      ad->state = AdData::STATE_LOADING;
      adapter->state = row.adapter_state;
      SDKDebug::logQueue.Clear();
      sdk->Raise(video, 77, static_cast<int>(row.code));
      EXPECT_EQ(LogLines(), row.logs ? 1u : 0u);
      EXPECT_EQ(ad->state, row.record_state_after == U ? AdData::STATE_LOADING
                                                        : row.record_state_after);
      EXPECT_EQ(adapter->state, row.state_after);
      // Every row uses id 77, so the record of this row is removed before the next event is
      // raised.
      adapter->ads.clear();
    }
  }
}

TEST_F(SuperAwesomeTest, CompletionFollowsTheShownAndEndEvents) {
  struct Row {
    const char* type;
    bool end_event;
    double on_screen;
    bool completed;
  };
  // An interstitial completes by being shown. A video completes by its end event, here after 3 s,
  // or without one by time on screen: 3 s is not enough, 12 s is.
  const Row rows[] = {
      {AdData::TYPE_INTERSTITIAL, false, 2, true},
      {AdData::TYPE_VIDEO, true, 3, true},
      {AdData::TYPE_VIDEO, false, 3, false},
      {AdData::TYPE_VIDEO, false, 12, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.type) + (row.end_event ? " with end" : " closed early"));
    sdk->Reset();
    sdk->script.video_end_event = row.end_event;
    sdk->script.on_screen_seconds = row.on_screen;
    Start();
    auto ad = Loaded(row.type, "9");
    EXPECT_TRUE(adapter->ShowAd(ad));
    Step(2);
    // Proves that the ad did open; otherwise the loop below would end at once and the test would
    // judge a show that never ran.
    ASSERT_TRUE(FullScreenActivity::IsActive());
    for (int i = 0; i < 3000 && FullScreenActivity::IsActive(); ++i) Step();
    Step(2);
    EXPECT_EQ(adapter->state, AdService::STATE_ENABLED);
    EXPECT_EQ(adapter->ad_completed, row.completed);
    EXPECT_EQ(ad->state, AdData::STATE_EMPTY);
    adapter.reset();
  }
}

TEST_F(SuperAwesomeTest, AnInterstitialReachesThePartnersAtLoadAndTheClientAtShow) {
  Start();
  WimoWORKS::AppConfigAdImpressionRate rate;
  rate.interstitial = 0.002;
  adapter->SetAdImpressionRate(rate);
  auto ad = Ad(AdData::TYPE_INTERSTITIAL, "9", "", AdLocation::KEYWORD_BETWEEN_SCENES);
  ASSERT_TRUE(adapter->LoadAd(ad, AdPreferences::DefaultSettings()));
  Step(2);
  // Loaded and never shown: Firebase and Singular have an impression at the
  // placement of the load, the analytics client none.
  const std::string at_load = "impression SuperAwesome|interstitial|";
  ASSERT_EQ(Reports("firebase " + at_load).size(), 1u);
  EXPECT_NE(Reports("firebase " + at_load)[0].find("between_scenes"), std::string::npos)
      << Reports("firebase " + at_load)[0];
  EXPECT_EQ(Reports("singular " + at_load).size(), 1u);
  EXPECT_EQ(Reports("wimopulse " + at_load).size(), 0u);

  // Cleared so that the counts below cover the show alone; firebase and singular must stay at 0
  // there, or one ad would be counted twice.
  log->clear();
  EXPECT_TRUE(adapter->ShowAd(ad));
  Step(2);
  EXPECT_EQ(Reports("firebase impression").size(), 0u);
  EXPECT_EQ(Reports("singular impression").size(), 0u);
  ASSERT_EQ(Reports("wimopulse impression SuperAwesome|interstitial").size(), 1u);
  for (int i = 0; i < 3000 && FullScreenActivity::IsActive(); ++i) Step();

  // A video's show goes to every tracker through the show event.
  log->clear();
  auto video = Loaded(AdData::TYPE_VIDEO, "10");
  EXPECT_EQ(Reports("firebase impression").size(), 0u) << "no impression at a video's load";
  EXPECT_TRUE(adapter->ShowAd(video));
  Step(2);
  EXPECT_EQ(Reports("firebase impression SuperAwesome|video").size(), 1u);
  EXPECT_EQ(Reports("wimopulse impression SuperAwesome|video").size(), 1u);
  for (int i = 0; i < 3000 && FullScreenActivity::IsActive(); ++i) Step();
}

TEST_F(SuperAwesomeTest, TheLoadReportFindsTheFirstRecordHoldingTheIdDigits) {
  struct Row {
    const char* name;
    bool over_age;
    std::vector<std::pair<std::string, std::string>> records;  // key, key_no_comp
    int id;
    int reported;  // index of the reported record; -1 none
  };
  // Ids are matched as text inside the key: 3120 contains 12, so the first record is reported
  // ahead of the second, whose key is exactly 12. An older user's search covers key_no_comp alone,
  // so an id found only in the child key reports nothing.
  const Row rows[] = {
      {"substring", false, {{"3120", ""}, {"12", ""}}, 12, 0},
      {"exact later", false, {{"55", ""}, {"12", ""}}, 12, 1},
      {"none", false, {{"55", ""}}, 12, -1},
      {"older user", true, {{"1", "30481;30482"}}, 30482, 0},
      {"older user, child key only", true, {{"30482", "1"}}, 30482, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PrivacySettings::age_over_kids_protection_limit = row.over_age;
    Start();
    for (const auto& [key, no_comp] : row.records) {
      auto ad = Ad(AdData::TYPE_VIDEO, key, no_comp);
      // Ad has already added the record, so the first gets attempt 1 and the second 2. The report
      // prints the attempt, which is why index 1 is looked up as 2 below.
      ad->attempt = static_cast<int>(adapter->ads.size());  // tells the records apart
    }
    log->clear();
    adapter->TrackWimopulseAdLoadEvent(row.id, "nofill");
    const auto reports = Reports("TrackAdLoaded");
    if (row.reported < 0) {
      EXPECT_TRUE(reports.empty());
    } else {
      ASSERT_EQ(reports.size(), 1u);
      EXPECT_NE(reports[0].find("|false|nofill|" + std::to_string(row.reported + 1) +
                                "|SuperAwesome|video"),
                std::string::npos)
          << reports[0];
    }
    adapter.reset();
  }
}

TEST_F(SuperAwesomeTest, LoadAnswersReportAfterTheRecordsAreUpdated) {
  struct Row {
    int code;
    const char* reason;
    bool success;
    int attempt;
  };
  // The attempt is the value after the answer was applied: -1 for a loaded record, 1 after a first
  // failure. A report sent before the update would carry 0, where a fresh record starts. The empty
  // and the failed answer differ in the reason alone.
  const Row rows[] = {{SuperAwesomeStandIn::kLoaded, "", true, -1},
                      {SuperAwesomeStandIn::kEmpty, "nofill", false, 1},
                      {SuperAwesomeStandIn::kFailedToLoad, "failedToLoad", false, 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code);
    sdk->Reset();
    sdk->script.load_code = row.code;
    Start();
    auto ad = Ad(AdData::TYPE_INTERSTITIAL, "31");
    log->clear();
    ASSERT_TRUE(adapter->LoadAd(ad, AdPreferences::DefaultSettings()));
    Step(2);
    const auto reports = Reports("TrackAdLoaded");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find(std::string("|") + (row.success ? "true" : "false") + "|" +
                              row.reason + "|" + std::to_string(row.attempt) +
                              "|SuperAwesome|interstitial"),
              std::string::npos)
        << reports[0];
    adapter.reset();
  }
}

}  // namespace
