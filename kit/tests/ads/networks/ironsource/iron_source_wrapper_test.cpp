#include "kit/ads/networks/ironsource/iron_source_wrapper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/sdk/ironsource/iron_source_sdk.h"
#include "engine/standins/full_screen_activity/full_screen_activity.h"
#include "engine/standins/ironsource/iron_source_stand_in.h"
#include "kit/ads/ad_location.h"
#include "kit/ads/networks/ironsource/impression_data_extensions.h"
#include "kit/ads/networks/ironsource/ironsource_privacy_settings.h"
#include "kit/foundation/diagnostics/sdk_debug.h"
#include "kit/foundation/executor/main_thread_executor.h"
#include "kit/foundation/privacy_settings/privacy_settings.h"
#include "kit/foundation/saved_data/saved_data.h"
#include "kit/tests/support/ad_adapter_fixture.h"

namespace {

using engine::standins::FullScreenActivity;
using engine::standins::IronSourceStandIn;
using WimoWORKS::AdData;
using WimoWORKS::AdLocation;
using WimoWORKS::AdPreferences;
using WimoWORKS::AdService;
using WimoWORKS::AnalyticsHelper;
using WimoWORKS::AppConfigAdNetwork;
using WimoWORKS::BannerPositionOptions;
using WimoWORKS::BannerSizeOptions;
using WimoWORKS::ImpressionData;
using WimoWORKS::IronSourceWrapper;
using WimoWORKS::PrivacySettings;
using WimoWORKS::SavedData;
using WimoWORKS::SDKDebug;
using WimoWORKS::Trackers;

std::string Meta(const std::string& key, const std::string& value) {
  return "IronSource.SetMetaData(\"" + key + "\", \"" + value + "\")";
}
std::string Consent(bool value) {
  return std::string("IronSource.SetConsent(") + (value ? "true" : "false") + ")";
}

// Records each "show" impression with its data's format and value.
class ShowRecorder : public WimoWORKS::IOnTrackAdImpressionEvent {
 public:
  // has_data tells a report without data from one whose data has no revenue, as both have the
  // value 0.
  struct Show {
    std::string ad_type;
    bool has_data = false;
    std::string format;
    double value = 0;
  };
  // A different tracker from the firebase one named in Recorded, so both can be checked for the
  // same show.
  Trackers GetTracker() override { return Trackers::wimopulse; }
  void TrackAdImpressionEvent(const std::string&, const std::string& ad_type, const std::string&,
                              const std::optional<std::string>&,
                              const ImpressionData* data) override {
    // The data pointer may be null. What is needed is copied here, so nothing read later depends
    // on how long the pointer stays valid.
    Show s{ad_type, data != nullptr, data ? data->ad_format.value_or("") : "",
           data ? data->value : 0};
    shows.push_back(s);
  }
  std::vector<Show> shows;
};

struct IronSource {
  using Wrapper = IronSourceWrapper;
  using StandIn = IronSourceStandIn;
  using Sdk = engine::sdk::ironsource::IronSourceSdk;
  static constexpr int kService = AdService::SERVICE_IRONSOURCE;
  // Child and older keys differ in every field, so the recorded calls show which set was taken.
  // The mask test also depends on the child app key being 18 characters long.
  static AppConfigAdNetwork Network() {
    AppConfigAdNetwork n;
    n.ad_network_id = AdService::SERVICE_IRONSOURCE;
    n.title = "IronSource";
    n.settings.key1 = "child_app_key_1234";
    n.settings.key2 = "child_interstitial";
    n.settings.key3 = "child_rewarded";
    n.settings.key1_no_comp = "older_app_key_9876";
    n.settings.key2_no_comp = "older_interstitial";
    n.settings.key3_no_comp = "older_rewarded";
    return n;
  }
  static std::vector<Trackers> Recorded() { return {Trackers::firebase}; }
};

class IronSourceTest : public WimoWORKS::testing::AdAdapterTest<IronSource> {
 protected:
  void SetUp() override {
    AdAdapterTest::SetUp();
    WimoWORKS::MainThreadExecutor::Init();
    // The recorder listens beside the fixture's own trackers and sees the impression data itself,
    // where the log holds only text.
    AnalyticsHelper::onTrackAdImpressionEvents.push_back(&shows);
  }
  // Started, the SDK having answered the next frame.
  IronSourceWrapper& Started() {
    // Start alone leaves the adapter waiting for the SDK's answer. Tests of that in-between state
    // call Start themselves, the others use this helper.
    Start(Network());
    Step(2);
    EXPECT_EQ(adapter->state, AdService::STATE_ENABLED);
    return *adapter;
  }
  // Returns the first load report in the log, so a test that wants a later one clears the log
  // first. With no report the text is empty and a search in it fails the expectation.
  std::string LoadReport() const {
    for (const std::string& l : *log)
      if (l.rfind("TrackAdLoaded", 0) == 0) return l;
    return "";
  }

  ShowRecorder shows;
};

// --- privacy metadata, keys and start-up ------------------------------------

struct PrivacyRow {
  const char* name;
  bool over_age;
  bool consent;
  bool test_mode;
  std::vector<std::string> expected;  // the SDK's calls up to and including Init
};

// The calls expected for a child, in order. There is no consent parameter because a child is
// always sent false, whatever the stored flag says.
std::vector<std::string> ChildWire(const std::string& app_key) {
  return {Consent(false),
          Meta("do_not_sell", "true"),
          Meta("is_child_directed", "true"),
          Meta("is_deviceid_optout", "true"),
          Meta("Google_Family_Self_Certified_SDKS", "true"),
          Meta("AdMob_TFCD", "true"),
          Meta("AdMob_TFUA", "true"),
          Meta("Chartboost_Coppa", "true"),
          Meta("AppLovin_AgeRestrictedUser", "true"),
          Meta("AdMob_MaxContentRating", "MAX_AD_CONTENT_RATING_G"),
          Meta("VexaAds_coppa", "true"),
          Meta("Vungle_coppa", "true"),
          Meta("Pangle_COPPA", "1"),
          Meta("InMobi_AgeRestricted", "true"),
          Meta("META_Mixed_Audience", "false"),
          "SetSegment",
          "IronSource.Init(\"" + app_key + "\")"};
}

// The calls expected over the age limit. Only two follow the consent: SetConsent repeats it and
// is_deviceid_optout reverses it, so consent true gives "false" there. do_not_sell stays "true"
// either way, and no content rating is sent.
std::vector<std::string> OlderWire(bool consent) {
  const std::string c = consent ? "true" : "false";
  const std::string not_c = consent ? "false" : "true";
  return {Consent(consent),
          Meta("do_not_sell", "true"),
          Meta("is_child_directed", "false"),
          Meta("is_deviceid_optout", not_c),
          Meta("Google_Family_Self_Certified_SDKS", "false"),
          Meta("AdMob_TFCD", "false"),
          Meta("AdMob_TFUA", "false"),
          Meta("Chartboost_Coppa", "false"),
          Meta("AppLovin_AgeRestrictedUser", "false"),
          Meta("VexaAds_coppa", "false"),
          Meta("Vungle_coppa", "false"),
          Meta("Pangle_COPPA", "0"),
          Meta("InMobi_AgeRestricted", "false"),
          Meta("META_Mixed_Audience", "true"),
          "SetSegment",
          "IronSource.Init(\"older_app_key_9876\")"};
}

// Test mode puts two calls in front of all the others, even before the consent. The list is taken
// by value, so the caller's own is not changed.
std::vector<std::string> WithTestSuite(std::vector<std::string> wire) {
  wire.insert(wire.begin(), {Meta("is_test_suite", "enable"), "IronSource.ValidateIntegration()"});
  return wire;
}

TEST_F(IronSourceTest, PrivacyMetadataGoesOutInOrderBeforeInitWithTheKeysOfTheAgeClass) {
  // The first two rows expect the same calls, which shows that a stored consent changes nothing
  // for a child.
  const PrivacyRow rows[] = {
      {"child", false, false, false, ChildWire("child_app_key_1234")},
      {"child with consent", false, true, false, ChildWire("child_app_key_1234")},
      {"older without consent", true, false, false, OlderWire(false)},
      {"older with consent", true, true, false, OlderWire(true)},
      {"child in test mode", false, false, true, WithTestSuite(ChildWire("child_app_key_1234"))},
  };
  for (const PrivacyRow& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row starts with an empty SDK log, since the recorded lines are compared as a whole.
    sdk->Reset();
    PrivacySettings::age_over_kids_protection_limit = row.over_age;
    PrivacySettings::consent_to_collect_data = row.consent;
    // Written in both cases, so a row never takes over the test mode of the one before. It must be
    // stored before Start, which reads it.
    SavedData::SetInt(SDKDebug::TestModeKey(SDKDebug::ServiceName::IronSourceMediation),
                      row.test_mode ? 1 : 0);
    Start(Network());
    // No step has run since Start, so these are the calls made inside Start itself. SetSegment is
    // cut down to its name because its arguments depend on saved data and have a test of their
    // own.
    std::vector<std::string> wire;
    for (const auto& e : sdk->Entries()) {
      wire.push_back(e.call.member == "SetSegment" ? "SetSegment" : e.line);
      if (e.call.member != "Init") {
        EXPECT_FALSE(e.init_before) << e.line;
      }
    }
    EXPECT_EQ(wire, row.expected);
    ASSERT_FALSE(sdk->Entries().empty());
    // Init is the last entry only because nothing has been stepped yet; the ad units are created
    // after the SDK's answer.
    const auto init = sdk->Entries().back();
    EXPECT_EQ(init.metadata_before.at("do_not_sell"), "true");

    Step(2);
    ASSERT_EQ(adapter->state, AdService::STATE_ENABLED);
    // The ad unit keys follow the age class just as the app key does: the child gets
    // child_interstitial, the older player older_interstitial.
    const std::string prefix = row.over_age ? "older_" : "child_";
    EXPECT_EQ(
        sdk->LinesOf("<init>"),
        (std::vector<std::string>{"new IronSourceInterstitialAd(\"" + prefix + "interstitial\")",
                                  "new IronSourceRewardedAd(\"" + prefix + "rewarded\")"}));
    // The banner unit is not part of Network() and is the same for both age classes.
    EXPECT_EQ(adapter->bannerAdUnitKey, "k3wq8vnt5zhm2pfe");
    EXPECT_EQ(sdk->LinesOf("LaunchTestSuite").size(), row.test_mode ? 1u : 0u);
    adapter.reset();
  }
}

TEST_F(IronSourceTest, TheAppKeyIsLoggedWithAllButItsLastFourCharactersHidden) {
  Start(Network());
  // The app key has 18 characters, so 14 stars stand before the last four.
  EXPECT_TRUE(Logged("IronSource Mediation: Initialized with app key: **************1234"));
  for (const auto& line : ServiceLog()) EXPECT_EQ(line.find("child_app_key"), std::string::npos);
  // A key shorter than four characters comes back as it is, and an empty one stays empty, so the
  // length calculation must not go below zero.
  EXPECT_EQ(IronSourceWrapper::MaskedKey("abc"), "abc");
  EXPECT_EQ(IronSourceWrapper::MaskedKey(""), "");
  Step(2);
  EXPECT_TRUE(Logged("IronSource Mediation: Initialized"));
}

TEST_F(IronSourceTest, TheSegmentCarriesTheTruncatedCreationDateAndTheNewAndEarlySessionFlags) {
  struct Row {
    double first_launch;
    bool first_run;
    int session;
    int64_t date;
    std::vector<std::string> custom;
  };
  // The date is cut, not rounded: 1700000000.9 becomes 1700000000. Session 3 still counts for
  // under3SessionsUser and session 4 is the first that does not, so the limit includes 3 despite
  // the name.
  const Row rows[] = {
      {1700000000.9, true, 1, 1700000000, {"newUser=1", "under3SessionsUser=1"}},
      {1700000123.2, false, 3, 1700000123, {"newUser=0", "under3SessionsUser=1"}},
      {1700000000.0, false, 4, 1700000000, {"newUser=0", "under3SessionsUser=0"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.session);
    // Leaves just this row's segment in the log. The saved values must be set before Start, which
    // builds the segment from them.
    sdk->ClearLog();
    SavedData::first_launch_timestamp = row.first_launch;
    SavedData::first_run = row.first_run;
    SavedData::session_num = row.session;
    Start(Network());
    std::vector<engine::JavaCall> segments;
    for (const auto& e : sdk->Entries())
      if (e.call.member == "SetSegment") segments.push_back(e.call);
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].args[0].AsLong(), row.date);
    EXPECT_EQ(segments[0].args[1].AsStringArray(), row.custom);
  }
}

TEST_F(IronSourceTest, WithoutAKeyASdkOrASuccessfulInitTheAdapterStaysDisabledAndLoadsNothing) {
  // No app key: not a single SDK call.
  AppConfigAdNetwork no_key = Network();
  // Only the child app key is removed. The ad unit keys are still there, so the missing app key
  // alone stops the start.
  no_key.settings.key1.clear();
  Start(no_key);
  Step(3);
  EXPECT_TRUE(sdk->Entries().empty());
  EXPECT_EQ(adapter->state, AdService::STATE_DISABLED);
  auto ad = Ad(AdData::TYPE_INTERSTITIAL);
  EXPECT_FALSE(adapter->LoadAd(ad, AdPreferences::DefaultSettings()));
  // A refused load leaves the record empty and does not leave it stuck in loading.
  EXPECT_EQ(ad->state, AdData::STATE_EMPTY);

  // Init failure: logged, no retry, no load ever.
  sdk->script.init = IronSourceStandIn::InitResult::Failure;
  sdk->script.init_error = "bad key";
  Start(Network());
  Step(3);
  EXPECT_EQ(adapter->state, AdService::STATE_DISABLED);
  EXPECT_TRUE(
      Logged("IronSource Mediation: InitializationFailed: code: 508, description: bad key"));
  ad = Ad(AdData::TYPE_VIDEO);
  EXPECT_FALSE(adapter->LoadAd(ad, AdPreferences::DefaultSettings()));
  // Long enough for a delayed retry to show up as a second Init in the log.
  StepSeconds(5);
  // The log has not been cleared since the start of the test, so this also confirms that the case
  // without a key sent no Init.
  EXPECT_EQ(sdk->LinesOf("Init").size(), 1u);
  EXPECT_TRUE(sdk->LinesOf("LoadAd").empty());
  // The ad units are built only after a successful init, so after a failure none may exist.
  EXPECT_TRUE(sdk->LinesOf("<init>").empty());

  // No SDK installed: said so, still disabled.
  engine::sdk::ironsource::IronSourceSdk::Install(nullptr);
  sdk->ClearLog();
  Start(Network());
  Step(3);
  EXPECT_EQ(adapter->state, AdService::STATE_DISABLED);
  EXPECT_TRUE(sdk->Entries().empty());
  EXPECT_TRUE(Logged("IronSource Mediation: no SDK in this build, the network stays disabled"));
}

// --- loads ------------------------------------------------------------------

TEST_F(IronSourceTest, LoadAdBeforeInitOrOfAnUnknownTypeIsRefused) {
  // Init has been sent but not answered, because no step follows before the first load.
  Start(Network());
  auto early = Ad(AdData::TYPE_INTERSTITIAL);
  EXPECT_FALSE(adapter->LoadAd(early, AdPreferences::DefaultSettings()));
  EXPECT_EQ(early->state, AdData::STATE_EMPTY);
  Step(2);
  // A type this adapter does not serve is refused although the SDK is ready, and the record is
  // also charged with a failed attempt.
  auto other = Ad(AdData::TYPE_INTERSTITIAL_VIDEO);
  EXPECT_FALSE(adapter->LoadAd(other, AdPreferences::DefaultSettings()));
  EXPECT_EQ(other->state, AdData::STATE_EMPTY);
  EXPECT_EQ(other->attempt, 1) << "marked failed to load";
  EXPECT_TRUE(sdk->LinesOf("LoadAd").empty());
}

// A return value of true from LoadAd means only that the request was accepted. The record's state
// and the load report tell how it ended.
TEST_F(IronSourceTest, LoadReportsSuccessOnceAndFailuresWithTheSdkCodeAfterMarkingTheRecords) {
  Started();
  auto ad = Loaded(AdData::TYPE_INTERSTITIAL);
  ASSERT_EQ(Count("TrackAdLoaded"), 1);
  // On success the error text is empty and the number after it is -1. The failed load further down
  // has failedToLoad_code_1058 and 1 in the same places.
  EXPECT_NE(LoadReport().find("|true||-1|IronSource|interstitial"), std::string::npos);
  EXPECT_TRUE(
      Logged("IronSource Mediation: Interstitial ad event OnLoaded\nadUnitId: "
             "child_interstitial, adNetwork: stand_in_network"));

  // A second record while the unit still holds an ad: loaded at once, no report.
  log->clear();
  // The unit's ad is shared between placements, so this record is loaded before LoadAd returns and
  // no SDK load is needed to report on.
  auto again = Ad(AdData::TYPE_INTERSTITIAL, AdLocation::KEYWORD_BETWEEN_SCENES);
  EXPECT_TRUE(adapter->LoadAd(again, AdPreferences::DefaultSettings()));
  EXPECT_EQ(again->state, AdData::STATE_LOADED);
  Step(2);
  EXPECT_EQ(Count("TrackAdLoaded"), 0);

  // A failed rewarded load.
  sdk->script.load_fills = false;
  sdk->script.load_error_code = 1058;
  auto video = Ad(AdData::TYPE_VIDEO);
  EXPECT_TRUE(adapter->LoadAd(video, AdPreferences::DefaultSettings()));
  // The failure arrives with a later step, so right after the call the record is still loading.
  EXPECT_EQ(video->state, AdData::STATE_LOADING);
  Step(2);
  EXPECT_EQ(video->state, AdData::STATE_EMPTY);
  ASSERT_EQ(Count("TrackAdLoaded"), 1);
  EXPECT_NE(LoadReport().find("|false|failedToLoad_code_1058|1|IronSource|video"),
            std::string::npos)
      << LoadReport();
}

// --- shows and the impression report ----------------------------------------

TEST_F(IronSourceTest, EachFullScreenShowReportsOneShowWithTheOwnDataThatCameInTime) {
  struct Row {
    const char* name;
    // Empty means that the SDK never raises any data for the show.
    std::optional<int> after_ms;
    bool twice;
    bool other_first;
    bool revenue;
    bool expect_data;
    double expect_value;
  };
  // The report waits for data only for a while. Data after 300 ms is in it, data after 1500 ms
  // comes when the report has already gone out without any. A second copy must not cause a second
  // report, and data of another format must be passed over.
  const Row rows[] = {
      {"data at 300 ms", 300, false, false, true, true, 0.0125},
      {"no data", std::nullopt, false, false, true, false, 0},
      {"data after the fallback", 1500, false, false, true, false, 0},
      {"data twice", 300, true, false, true, true, 0.0125},
      {"a banner's data first", 300, false, true, true, true, 0.0125},
      {"data without revenue", 300, false, false, false, true, 0},
  };
  // Runs all six rows for both full-screen formats, so a difference between the two ad wrappers
  // would show.
  for (const char* type : {AdData::TYPE_INTERSTITIAL, AdData::TYPE_VIDEO}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(type) + ": " + row.name);
      sdk->script.impression_after_ms = row.after_ms;
      sdk->script.impression_twice = row.twice;
      sdk->script.other_format_first = row.other_first;
      sdk->script.impression_with_revenue = row.revenue;
      Started();
      auto ad = Loaded(type);
      // Cleared after the load, so what is counted below was reported by the show.
      shows.shows.clear();
      log->clear();
      EXPECT_TRUE(ShowThrough(ad, 2));
      ASSERT_EQ(shows.shows.size(), 1u);
      EXPECT_EQ(shows.shows[0].ad_type, type);
      EXPECT_EQ(shows.shows[0].has_data, row.expect_data);
      EXPECT_DOUBLE_EQ(shows.shows[0].value, row.expect_value);
      if (row.expect_data) {
        // In the row where a banner's data comes first, this proves that the report waited for the
        // data of its own format.
        EXPECT_EQ(shows.shows[0].format,
                  WimoWORKS::IronSourceMediation::AdImplementation::SdkFormatOf(type));
      }
      EXPECT_EQ(Count("firebase impression IronSource|" + std::string(type)), 1);
      EXPECT_EQ(Count("TrackAdFinished"), 1);
      EXPECT_EQ(ad->state, AdData::STATE_EMPTY);
      // The row at 1500 ms passes through here too: its data missed the report but is still
      // stored. Only the row without data has nothing to check.
      if (row.after_ms) {
        // Late data still becomes the wrappers' latest record.
        ASSERT_TRUE(adapter->interstitialAd->impressionData.has_value());
        EXPECT_EQ(adapter->interstitialAd->impressionData->ad_platform, "IronSource");
      }
      adapter.reset();
    }
  }
}

TEST_F(IronSourceTest, TheEndOfAShowDecidesCompletionAndNoFrameRunsWhileTheAdIsUp) {
  struct Row {
    const char* name;
    const char* type;
    double on_screen;
    bool reward;
    bool completed;
  };
  // A rewarded video counts as completed if the reward was granted or if it stayed up long enough:
  // without a reward, 12 seconds are enough and 8 are not. An interstitial needs neither and is
  // complete after 2 seconds.
  const Row rows[] = {
      {"rewarded, no reward, 8 s", AdData::TYPE_VIDEO, 8, false, false},
      {"rewarded, no reward, 12 s", AdData::TYPE_VIDEO, 12, false, true},
      {"rewarded, reward, 8 s", AdData::TYPE_VIDEO, 8, true, true},
      {"interstitial, 2 s", AdData::TYPE_INTERSTITIAL, 2, false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    sdk->script.on_screen_seconds = row.on_screen;
    sdk->script.reward_granted = row.reward;
    Started();
    auto ad = Loaded(row.type);
    EXPECT_TRUE(adapter->ShowAd(ad));
    EXPECT_EQ(adapter->state, AdService::STATE_SHOWING_AD);
    Step(2);
    ASSERT_TRUE(FullScreenActivity::IsHeld());
    // Taken once the ad holds the game, so the frames needed to open it are not counted.
    const int frame = engine::Time::frameCount();
    // Stops half a second before the ad closes, for example at 7.5 of 8 seconds, so the ad is
    // still up when the frame number is compared.
    StepSeconds(static_cast<float>(row.on_screen) - 0.5f);
    EXPECT_EQ(engine::Time::frameCount(), frame) << "a frame ran while the ad was up";
    // Steps over the remaining half second. The limit keeps an ad that does not close from hanging
    // the test.
    for (int i = 0; i < 200 && FullScreenActivity::IsActive(); ++i) Step();
    EXPECT_EQ(adapter->state, AdService::STATE_ENABLED);
    EXPECT_EQ(adapter->ad_completed, row.completed);
    adapter.reset();
  }
}

TEST_F(IronSourceTest, AFailedDisplayEndsTheShowAsNotCompletedAndAnExpiredAdTriesTheNextOne) {
  Started();
  sdk->script.display_fails = true;
  auto ad = Loaded(AdData::TYPE_VIDEO);
  // The show is accepted here and the display fails only in a later step, so the adapter has to
  // leave its showing state without an ad ever covering the game.
  EXPECT_TRUE(adapter->ShowAd(ad));
  Step(2);
  EXPECT_FALSE(FullScreenActivity::IsActive());
  EXPECT_EQ(adapter->state, AdService::STATE_ENABLED);
  EXPECT_FALSE(adapter->ad_completed);
  EXPECT_EQ(ad->state, AdData::STATE_EMPTY);
  EXPECT_EQ(ad->attempt, 0) << "marked failed to load after its success";
  // Two seconds are more than the report waits for its data, so a report not tied to an actual
  // display would have gone out by now.
  StepSeconds(2);
  EXPECT_TRUE(shows.shows.empty()) << "the armed report waits for a display";

  sdk->script.display_fails = false;
  auto inter = Loaded(AdData::TYPE_INTERSTITIAL);
  sdk->script.ready_false = true;
  // Readiness is checked again at show time. False tells the caller that no show began, so it may
  // go on to another candidate.
  EXPECT_FALSE(adapter->ShowAd(inter));
  EXPECT_EQ(inter->state, AdData::STATE_EMPTY);
  EXPECT_EQ(adapter->state, AdService::STATE_ENABLED);
  EXPECT_TRUE(Logged("IronSource Mediation: Interstitial ad is no longer available!"));
  EXPECT_TRUE(sdk->LinesOf("ShowAd").size() == 1u) << "only the failed display reached the SDK";
}

// --- banners ----------------------------------------------------------------

TEST_F(IronSourceTest, EachBannerLoadReplacesTheUnitAndBuildsItsConfigurationFromThePreferences) {
  // One adapter serves all the rows, since the test is about a new banner load replacing the unit
  // of the load before.
  Started();
  struct Row {
    BannerSizeOptions size;
    BannerPositionOptions position;
    std::string size_text;
    std::string position_text;
  };
  const Row rows[] = {
      {BannerSizeOptions::Small, BannerPositionOptions::Top, "BANNER 320x50", "TopCenter"},
      {BannerSizeOptions::Large, BannerPositionOptions::Bottom, "LARGE 320x90", "BottomCenter"},
      {BannerSizeOptions::Smart, BannerPositionOptions::Bottom, "ADAPTIVE -1x0", "BottomCenter"},
  };
  for (const Row& row : rows) {
    // Cleared for each row, so the list of calls compared after the loop holds only those of the
    // last load.
    sdk->ClearLog();
    auto ad = Ad(AdData::TYPE_BANNER, AdLocation::KEYWORD_SCENE_BANNER);
    AdPreferences prefs;
    prefs.BannerSize = row.size;
    prefs.BannerPosition = row.position;
    EXPECT_TRUE(adapter->LoadAd(ad, prefs));
    EXPECT_EQ(ad->state, AdData::STATE_LOADING);
    // Counted from the end because the first row has no old unit to destroy: CreateInstance is
    // always followed by LoadAd as the last call, whatever comes before it.
    const auto created = sdk->Entries()[sdk->Entries().size() - 2].call;
    ASSERT_EQ(created.member, "CreateInstance");
    EXPECT_EQ(created.args[0].AsString(), "k3wq8vnt5zhm2pfe");
    EXPECT_EQ(created.args[1].AsString(), "scene_banner");
    // A loaded banner stays hidden until ShowAd, so loading one in advance does not put it on the
    // screen.
    EXPECT_FALSE(created.args[2].AsBool()) << "display on load";
    EXPECT_TRUE(created.args[3].AsBool()) << "respect the safe area";
    EXPECT_EQ(created.args[4].AsString(), row.position_text);
    EXPECT_EQ(created.args[5].AsString(), row.size_text);
    Step(2);
    EXPECT_EQ(ad->state, AdData::STATE_LOADED);
  }
  // The second and third loads destroyed and disposed the unit before them.
  std::vector<std::string> members;
  for (const auto& e : sdk->Entries()) members.push_back(e.call.member);
  EXPECT_EQ(members,
            (std::vector<std::string>{"DestroyAd", "Dispose", "CreateInstance", "LoadAd"}));

  auto ad = adapter->ads.back();
  // False does not mean refused here: the banner does reach the SDK, as the single ShowAd below
  // shows. The adapter just never enters its showing state for it.
  EXPECT_FALSE(adapter->ShowAd(ad)) << "a banner never holds the mediator";
  EXPECT_EQ(adapter->state, AdService::STATE_ENABLED);
  adapter->HideBannerAd();
  EXPECT_EQ(sdk->LinesOf("ShowAd").size(), 1u);
  EXPECT_EQ(sdk->LinesOf("HideAd").size(), 1u);
  // Longer than the wait for impression data, so a report armed by the banner would have arrived.
  StepSeconds(2);
  EXPECT_TRUE(shows.shows.empty());
}

// --- threads ----------------------------------------------------------------

TEST_F(IronSourceTest, AThousandShowsWithDataFromTheTimerThreadEachReportOnce) {
  // The ad closes after 20 ms and its data is raised without delay, so the data and the end of the
  // show come very close together in every round.
  sdk->script.on_screen_seconds = 0.02;
  sdk->script.impression_after_ms = 0;
  Started();
  // One record serves every round, because a finished show leaves it empty and ready to load
  // again.
  auto ad = Ad(AdData::TYPE_INTERSTITIAL);
  constexpr int kShows = 1000;
  for (int i = 0; i < kShows; ++i) {
    ASSERT_TRUE(adapter->LoadAd(ad, AdPreferences::DefaultSettings()));
    Step(2);
    ASSERT_TRUE(adapter->ShowAd(ad)) << i;
    // Waits until the ad is gone and the adapter has left its showing state too; the next load and
    // show need both.
    for (int f = 0; f < 50 && (FullScreenActivity::IsActive() ||
                               adapter->state == AdService::STATE_SHOWING_AD);
         ++f)
      Step();
    Step(2);
  }
  // Gives the last show's report time to go out, whether or not its data arrived in time.
  StepSeconds(2);
  // Equal totals mean that no show was reported twice, once with data and once by the fallback,
  // and that none was lost.
  EXPECT_EQ(static_cast<int>(shows.shows.size()), kShows);
  EXPECT_EQ(sdk->ImpressionsRaised(), kShows);
}

}  // namespace

namespace {

using WimoWORKS::IronSourceMediation::AdmobContentRating;
using WimoWORKS::IronSourceMediation::IronsourcePrivacySettings;
using WimoWORKS::IronSourceMediation::Extensions::ImpressionDataExtensions;

TEST_F(IronSourceTest, ImpressionDataMapsFieldByFieldWithZeroForAMissingRevenue) {
  // Every text differs, so two swapped fields would be noticed. The platform and the currency have
  // no source field and are filled in by the mapping.
  engine::sdk::ironsource::ImpressionData in;
  in.AuctionId = "auction";
  in.Placement = "place";
  in.AdNetwork = "network";
  in.InstanceId = "instance id";
  in.InstanceName = "instance name";
  in.AdFormat = "rewarded_video";
  in.Revenue = 0.75;
  ImpressionData out = ImpressionDataExtensions::ToBaseImpressionData(in);
  EXPECT_EQ(out.impression_id, "auction");
  EXPECT_EQ(out.ad_placement, "place");
  EXPECT_EQ(out.ad_platform, "IronSource");
  EXPECT_EQ(out.ad_source, "network");
  EXPECT_EQ(out.ad_unit_id, "instance id");
  EXPECT_EQ(out.ad_unit_name, "instance name");
  EXPECT_EQ(out.ad_format, "rewarded_video");
  EXPECT_EQ(out.currency, "USD");
  EXPECT_DOUBLE_EQ(out.value, 0.75);
  // Empty input keeps a missing id missing instead of turning it into an empty string. The
  // platform is still set, and a missing revenue becomes 0.
  out = ImpressionDataExtensions::ToBaseImpressionData({});
  EXPECT_FALSE(out.impression_id.has_value());
  EXPECT_EQ(out.ad_platform, "IronSource");
  EXPECT_DOUBLE_EQ(out.value, 0);
}

TEST_F(IronSourceTest, EachContentRatingHasItsValueAndAnUnknownOneWritesNothing) {
  // The value 7 stands for a rating the mapping does not know; null means that no SDK call is
  // expected for it.
  const std::pair<AdmobContentRating, const char*> rows[] = {
      {AdmobContentRating::ContentRating_G, "MAX_AD_CONTENT_RATING_G"},
      {AdmobContentRating::ContentRating_PG, "MAX_AD_CONTENT_RATING_PG"},
      {AdmobContentRating::ContentRating_T, "MAX_AD_CONTENT_RATING_T"},
      {AdmobContentRating::ContentRating_MA, "MAX_AD_CONTENT_RATING_MA"},
      {static_cast<AdmobContentRating>(7), nullptr},
  };
  for (const auto& [rating, value] : rows) {
    sdk->ClearLog();
    // Called without starting the adapter, so the log holds nothing but what this one call writes.
    IronsourcePrivacySettings::SetAdmobContentRating(rating);
    EXPECT_EQ(sdk->Lines(), value ? std::vector<std::string>{Meta("AdMob_MaxContentRating", value)}
                                  : std::vector<std::string>{});
  }
}

}  // namespace
