/*
 * Exercises the WimoAds adapter against a simulated Java library and checks the static bridge
 * calls it makes, the states of its ad records, the service log and the load reports. Settings and
 * library options come first, then the library, the WimoAds component and the adapter, because
 * Init() reads the settings and throws without the other two. Control runs from the adapter to the
 * bridge and comes back as library events through the facade while the test steps time. The first
 * fixture drives the adapter directly, the second lets the AdServices mediator create and run it.
 * Much of this state is static, so it is reset around the tests.
 */
#include "kit/ads/networks/wimo_ads/wimo_ads_wrapper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/java/java_bridge.h"
#include "engine/scene/component_registry.h"
#include "engine/standins/full_screen_activity/full_screen_activity.h"
#include "engine/standins/wimo_ads/wimo_ads_library.h"
#include "kit/ads/ad_services.h"
#include "kit/ads/networks/wimo_ads/wimo_ads.h"
#include "kit/foundation/diagnostics/sdk_debug.h"
#include "kit/foundation/diagnostics/sdk_log_queue.h"
#include "kit/tests/support/kit_ads_fixture.h"
#include "kit/tests/support/recording_wimo_pulse_listener.h"

namespace {

using engine::JavaCall;
using engine::JavaCallKind;
using engine::JavaCallLog;
using engine::JavaValue;
using engine::standins::WimoAdsLibrary;
using WimoWORKS::AdData;
using WimoWORKS::AdPreferences;
using WimoWORKS::AdService;
using WimoWORKS::SDKDebug;
using WimoWORKS::Ads::WimoAds;
using WimoWORKS::Ads::WimoAdsWrapper;
using Kind = WimoAdsLibrary::Kind;
using Outcome = WimoAdsLibrary::LoadOutcome;

// Filter for the call log: calls on other Java classes do not enter the lists the tests compare.
constexpr const char* kBridge = "com.wimoworks.vexa.VexaBridge";

// Holds the library, the adapter and a recording listener for one test. Creating the adapter is
// left to Start() and not done in SetUp(), so that a test can still change the settings and
// library options the adapter will see.
class WimoAdsWrapperTest : public WimoWORKS::testing::KitAdsTest {
 protected:
  // Static registries and logs outlive a test object, so they are cleared here as well as in
  // TearDown(). The component types are registered before Start() adds a WimoAds component to a
  // scene object.
  void SetUp() override {
    KitAdsTest::SetUp();
    engine::JavaRegistry::Reset();
    WimoAds::Reset();
    WimoAdsWrapper::Reset();
    SDKDebug::logQueue.Clear();
    WimoWORKS::Ads::RegisterWimoAdsTypes(engine::ComponentRegistry::Instance());
    pulse.log->clear();
    WimoWORKS::WimoPulseListener::SetListener(&pulse);
    // The reward threshold in seconds that the completion test relies on: a video closed after 8
    // seconds is not completed, one closed after 12 is.
    Settings().ad_reward_time = 10;
  }
  // Releases the adapter before the facade and the library it works with are reset. Some tests
  // call this and SetUp() by hand to get a fresh world for each row of a table, so it has to work
  // more than once per test.
  void TearDown() override {
    adapter.reset();
    WimoAds::Reset();
    WimoAdsWrapper::Reset();
    WimoAdsLibrary::Unregister();
    engine::JavaRegistry::Reset();
    SDKDebug::logQueue.Clear();
    KitAdsTest::TearDown();
  }
  // Builds the chain from the bottom up: library, then the component that becomes
  // WimoAds::instance, then the adapter. It does not call Init(), which lets a test look at the
  // state before it or expect it to throw.
  void Start(WimoAdsLibrary::Options options = {}) {
    library = WimoAdsLibrary::Register(std::move(options));
    engine::SceneObject::Create("WimoWORKS")->AddComponent<WimoAds>();
    adapter = AdService::Create<WimoAdsWrapper>();
    // No network config creates the adapter here, so the title is set by hand; the load reports
    // are later searched for it.
    adapter->title = "WimoAds";
  }
  // Makes a record without a placement and adds it to the adapter's list, where events and shows
  // can find it by type. Needs Start() first, as it uses the adapter. Records pile up during a
  // test unless the list is cleared.
  std::shared_ptr<AdData> Ad(const std::string& type, int state = AdData::STATE_EMPTY) {
    auto ad = std::make_shared<AdData>(AdService::SERVICE_WIMOADS, "k", "k", type,
                                       std::weak_ptr<WimoWORKS::AdLocation>());
    ad->state = state;
    adapter->ads.push_back(ad);
    return ad;
  }
  // Static bridge calls since the last JavaCallLog::Clear(), in call order. Comparing the result
  // with a list of one name therefore also proves that no second call was made.
  static std::vector<std::string> Methods() {
    std::vector<std::string> out;
    for (const JavaCall& c : JavaCallLog::ForClass(kBridge))
      if (c.kind == JavaCallKind::StaticCall) out.push_back(c.member);
    return out;
  }
  // Matches a whole message and not a part of it, so the expected text must agree with the logged
  // one to the letter.
  static bool ServiceLogHas(const std::string& line) {
    for (const auto& l : SDKDebug::logQueue)
      if (l.Message() == line) return true;
    return false;
  }
  // Load reports seen by the listener, in order. rfind() with position 0 tests for the prefix
  // only, and 14 is the length of that prefix with its space, so "TrackAdLoaded 250|false|..."
  // becomes "250|false|...".
  std::vector<std::string> LoadReports() const {
    std::vector<std::string> out;
    for (const std::string& l : *pulse.log)
      if (l.rfind("TrackAdLoaded ", 0) == 0) out.push_back(l.substr(14));
    return out;
  }

  // The listener is registered by raw address, so it is a member and lives as long as the fixture.
  WimoWORKS::testing::RecordingWimoPulseListener pulse;
  std::shared_ptr<WimoAdsLibrary> library;
  std::shared_ptr<WimoAdsWrapper> adapter;
};

// Each numeric setting holds its place in the expected list, for example 2 for the second call and
// 36 for the thirty-sixth, and the flags from place 11 to 30 alternate. Two neighbours swapped in
// the adapter then give a wrong value and not only a wrong name.
TEST_F(WimoAdsWrapperTest, InitPushesEverySettingInOrderAfterStartingTheClient) {
  auto& s = Settings();
  s.wimo_ads_debug_enabled = true;
  s.wimo_ads_cache_idle_timeout = 2;
  s.wimo_ads_cache_failed_timeout = 3;
  s.wimo_ads_cache_handle_timeout = 4;
  s.wimo_ads_connection_timeout = 5;
  // A decoy: setVastUrl must receive the value of wimo_ads_get_vast_url below, so an adapter that
  // read this field would fail the comparison.
  s.wimo_ads_vast_url = "https://not.read";
  s.wimo_ads_get_vast_url = "https://vast.example/6";
  s.wimo_ads_cache_static_limit = 7;
  s.wimo_ads_cache_video_limit = 8;
  s.wimo_ads_cache_panel_limit = 9;
  s.wimo_ads_queue_limit = 10;
  s.wimo_ads_auto_cache_static_enabled = true;
  s.wimo_ads_auto_cache_video_enabled = false;
  s.wimo_ads_auto_cache_panel_enabled = true;
  s.wimo_ads_queue_enabled = false;
  s.wimo_ads_install_tracking_url = "https://install.example/15";
  s.wimo_ads_closable_video_enabled = true;
  s.wimo_ads_video_interstitial_duration = 17;
  s.wimo_ads_singular_enabled = false;
  s.wimo_ads_capping_campaign_capping_enabled = true;
  s.wimo_ads_capping_creative_capping_enabled = false;
  s.wimo_ads_capping_game_capping_enabled = true;
  s.wimo_ads_campaigns_in_a_row_capping_enabled = false;
  s.wimo_ads_capping_creative_in_a_row_capping_enabled = true;
  s.wimo_ads_capping_game_in_a_row_capping_enabled = false;
  s.wimo_ads_capping_max_campaigns_per_session_capping_enabled = true;
  s.wimo_ads_capping_max_creatives_per_session_capping_enabled = false;
  s.wimo_ads_capping_max_game_per_session_capping_enabled = true;
  s.wimo_ads_capping_campaigns_capped_by_ad_type = false;
  s.wimo_ads_capping_creatives_capped_by_ad_type = true;
  s.wimo_ads_capping_games_by_ad_type = false;
  s.wimo_ads_capping_limit_campaigns_in_a_row = 31;
  s.wimo_ads_capping_limit_creatives_in_a_row = 32;
  s.wimo_ads_capping_limit_games_in_row = 33;
  s.wimo_ads_capping_by_campaign_limit = 34;
  s.wimo_ads_capping_by_creative_limit = 35;
  s.wimo_ads_capping_by_game_limit = 36;
  s.wimo_ads_installed_apps_tracking_enabled = false;
  // The settings are complete at this point; Init() passes them on, so later changes would not be
  // in the recorded calls.
  Start();
  adapter->Init();

  std::vector<JavaCall> calls;
  for (JavaCall& c : JavaCallLog::ForClass(kBridge))
    if (c.kind == JavaCallKind::StaticCall) calls.push_back(std::move(c));
  // The init call splits the log into registrations before it and settings after it, and each half
  // is compared in full.
  auto init = std::find_if(calls.begin(), calls.end(), [](auto& c) { return c.member == "init"; });
  ASSERT_NE(init, calls.end());
  std::vector<std::string> before;
  for (auto it = calls.begin(); it != init; ++it) before.push_back(it->member);
  // The callbacks must be registered before init, because the library can already send events
  // while it starts; its first log line is one of them.
  EXPECT_EQ(before,
            (std::vector<std::string>{
                "getInstance", "setStaticEvents", "setVideoInterstitialEvents", "setVideoEvents",
                "setPlayableEvents", "setPanelEvents", "setProductionAppIdRequest",
                "setConversionModelUpdate", "setLoggedMessageEvent"}));
  using V = JavaValue;
  auto S = [](const char* t) { return V(std::string(t)); };
  // The order is part of the expectation. There are 37 entries, a number the mediated test uses
  // again to find the last setting.
  std::vector<std::pair<std::string, V>> expected = {
      {"setDebugMode", V(true)},
      {"setCacheIdleTimeout", V(2)},
      {"setCacheFailedTimeout", V(3)},
      {"setCacheHandleTimeout", V(4)},
      {"setConnectionTimeout", V(5)},
      {"setVastUrl", S("https://vast.example/6")},
      {"setCacheStaticLimit", V(7)},
      {"setCacheVideoLimit", V(8)},
      {"setCachePanelLimit", V(9)},
      {"setCachedAdsQueueLimit", V(10)},
      {"setAutoCacheStaticState", V(true)},
      {"setAutoCacheVideoState", V(false)},
      {"setAutoCachePanelState", V(true)},
      {"setCachedAdsQueueState", V(false)},
      {"setInstallTrackingUrl", S("https://install.example/15")},
      {"setCloseableVideo", V(true)},
      {"interstitialVideoDuration", V(17)},
      {"setSingularEnabled", V(false)},
      {"setCampaignCappingState", V(true)},
      {"setCreativeCappingState", V(false)},
      {"setGameCappingState", V(true)},
      {"setCampaignInRowCappingState", V(false)},
      {"setCreativeInRowCappingState", V(true)},
      {"setGameInRowCappingState", V(false)},
      {"setCampaignMaxLoadsCappingState", V(true)},
      {"setCreativeMaxLoadsCappingState", V(false)},
      {"setGameMaxLoadsCappingState", V(true)},
      {"setCampaignsCappedByAdType", V(false)},
      {"setCreativeCappedByAdType", V(true)},
      {"setGamesCappedByAdType", V(false)},
      {"setCampaignsInRowLimit", V(31)},
      {"setCreativeInRowLimit", V(32)},
      {"setGameInRowLimit", V(33)},
      {"setCappingPerCampaign", V(34)},
      {"setCappingPerCreative", V(35)},
      {"setCappingPerGame", V(36)},
      {"setInstallAppTracking", V(false)},
  };
  std::vector<std::pair<std::string, V>> after;
  // A call with no argument or with several is stored with an empty value, so args[0] is never
  // read where it does not exist.
  for (auto it = init + 1; it != calls.end(); ++it)
    after.push_back({it->member, it->args.size() == 1 ? it->args[0] : V()});
  EXPECT_EQ(after, expected);
  EXPECT_EQ(adapter->state, AdService::STATE_ENABLED);
  EXPECT_EQ(adapter->service_id, 17);
  EXPECT_TRUE(ServiceLogHas("WimoAds: Initialization sucessful"));
}

// Covers the three ways LoadAd() can go: a known type is loaded, a busy record is refused before
// anything is touched, and an unknown type is refused after it has been remembered.
TEST_F(WimoAdsWrapperTest, LoadAdStartsOneLoadPerTypeAndRefusesBusyOrUnknownRecords) {
  Start();
  adapter->Init();
  struct Case {
    const char* type;
    const char* java;
    const char* log;
  };
  for (const Case& c :
       {Case{"interstitial", "loadInterstitial", "WimoAds: Load interstitial ad"},
        Case{"interstitial_video", "loadInterstitialVideo", "WimoAds: Load interstitial video ad"},
        Case{"video", "loadRewardedVideo", "WimoAds: Load video ad"},
        Case{"playable", "loadPlayable", "WimoAds: Load playable ad"},
        Case{"panel", "loadPanel", "WimoAds: Load panel ad"}}) {
    SCOPED_TRACE(c.type);
    // Drops the calls made by Init() and by the previous row, so that the comparison sees this
    // load alone.
    JavaCallLog::Clear();
    auto ad = Ad(c.type);
    EXPECT_TRUE(adapter->LoadAd(ad, AdPreferences{}));
    EXPECT_EQ(Methods(), std::vector<std::string>{c.java});
    EXPECT_EQ(ad->state, AdData::STATE_LOADING);
    EXPECT_EQ(adapter->lastAdData[c.type], ad);
    EXPECT_TRUE(ServiceLogHas(c.log));
  }
  // Busy records change nothing, not even the remembered one.
  auto remembered = adapter->lastAdData["video"];
  // Both states count as busy: a second load for a record that is loading or already loaded must
  // not reach the library.
  for (int state : {AdData::STATE_LOADING, AdData::STATE_LOADED}) {
    JavaCallLog::Clear();
    auto busy = Ad("video", state);
    EXPECT_FALSE(adapter->LoadAd(busy, AdPreferences{}));
    EXPECT_EQ(busy->state, state);
    EXPECT_EQ(adapter->lastAdData["video"], remembered);
    EXPECT_TRUE(Methods().empty());
  }
  // The type has no load method, so the call fails and the state stays empty. The record is still
  // stored in lastAdData, which shows that storing comes after the busy check and before the
  // choice by type.
  auto banner = Ad("banner");
  EXPECT_FALSE(adapter->LoadAd(banner, AdPreferences{}));
  EXPECT_EQ(adapter->lastAdData["banner"], banner);
  EXPECT_EQ(banner->state, AdData::STATE_EMPTY);
}

// The state decides the path and the cached flag matters only when the record is not loaded: a
// loaded video with the flag set still uses showRewardedVideo, while an interstitial video that is
// loading with the flag set uses the cached call.
TEST_F(WimoAdsWrapperTest, ShowAdTakesTheCachedPathOnlyForRecordsThatAreNotLoaded) {
  Start();
  adapter->Init();
  struct Case {
    const char* type;
    int state;
    bool cached;
    const char* java;
    std::vector<const char*> emptied;  // types whose other records end empty
  };
  // A direct show of either video kind empties the loaded records of both kinds, as they share one
  // stock. A direct playable show empties playables only. The cached shows leave the other records
  // as they are.
  for (const Case& c : {
           Case{"interstitial", AdData::STATE_LOADED, false, "showInterstitial", {}},
           Case{"interstitial", AdData::STATE_EMPTY, true, "showCachedInterstitial", {}},
           Case{"interstitial_video",
                AdData::STATE_LOADED,
                true,
                "showInterstitialVideo",
                {"video", "interstitial_video"}},
           Case{"interstitial_video",
                AdData::STATE_LOADING,
                true,
                "showCachedInterstitialVideo",
                {}},
           Case{"video",
                AdData::STATE_LOADED,
                true,
                "showRewardedVideo",
                {"video", "interstitial_video"}},
           Case{"video", AdData::STATE_EMPTY, true, "showCachedRewardedVideo", {}},
           Case{"playable", AdData::STATE_LOADED, false, "showPlayable", {"playable"}},
           Case{"playable", AdData::STATE_EMPTY, true, "showCachedPlayable", {}},
       }) {
    SCOPED_TRACE(std::string(c.type) + " " + c.java);
    adapter->ads.clear();
    // One loaded record of each full-screen type, added next to the ad under test, so the list
    // holds two records of that type and the effect on the second one can be seen.
    auto others = {Ad("video", AdData::STATE_LOADED),
                   Ad("interstitial_video", AdData::STATE_LOADED),
                   Ad("playable", AdData::STATE_LOADED), Ad("interstitial", AdData::STATE_LOADED)};
    auto ad = Ad(c.type, c.state);
    ad->is_ad_cached = c.cached;
    // The previous row left the adapter in STATE_SHOWING_AD, and every row has to start from an
    // idle one.
    adapter->state = AdService::STATE_ENABLED;
    JavaCallLog::Clear();
    EXPECT_TRUE(adapter->ShowAd(ad));
    EXPECT_EQ(adapter->state, AdService::STATE_SHOWING_AD);
    EXPECT_EQ(Methods(), std::vector<std::string>{c.java});
    for (const auto& other : others) {
      bool emptied = std::any_of(c.emptied.begin(), c.emptied.end(),
                                 [&](const char* t) { return other->type == t; });
      EXPECT_EQ(other->state, emptied ? AdData::STATE_EMPTY : AdData::STATE_LOADED) << other->type;
    }
    // A direct interstitial show empties the shown record itself, while the other loaded
    // interstitial keeps its state; the loop above has checked that part.
    if (std::string(c.java) == "showInterstitial") {
      EXPECT_EQ(ad->state, AdData::STATE_EMPTY);
    }
    // The show has put an activity on screen that would otherwise still be there in the next row.
    engine::standins::FullScreenActivity::Reset();
  }

  // A panel is no full-screen show: the bridge is called, yet ShowAd() returns false and the
  // adapter stays enabled, so nothing waits for a close event. An unknown type returns false as
  // well.
  adapter->state = AdService::STATE_ENABLED;
  JavaCallLog::Clear();
  EXPECT_FALSE(adapter->ShowAd(Ad("panel", AdData::STATE_LOADED)));
  EXPECT_EQ(Methods(), std::vector<std::string>{"showPanel"});
  EXPECT_EQ(adapter->state, AdService::STATE_ENABLED);
  EXPECT_FALSE(adapter->ShowAd(Ad("banner", AdData::STATE_LOADED)));
  adapter->HidePanelAd(false);
  EXPECT_EQ(Methods().back(), "hidePanel");
  EXPECT_TRUE(ServiceLogHas("WimoAds: Hide panel ad"));
}

// Follows a load from the library's answer to the record and the report. Only "loaded" and "no
// fill" settle the state in these rows; a timeout or an error is reported as failed while the
// record stays loading, and a cached answer sets the flag without any report.
TEST_F(WimoAdsWrapperTest, LoadResultsFromTheLibraryUpdateTheRecordsAndReportTheLoad) {
  struct Case {
    const char* type;
    Kind kind;
    Outcome outcome;
    int state;
    bool cached;
    std::string report;  // success|reason, "" for none
  };
  for (const Case& c : {
           Case{"interstitial", Kind::Interstitial, Outcome::Loaded, AdData::STATE_LOADED, false,
                "true|"},
           Case{"interstitial", Kind::Interstitial, Outcome::NoFill, AdData::STATE_EMPTY, false,
                "false|nofill"},
           Case{"video", Kind::RewardedVideo, Outcome::TimeoutError, AdData::STATE_LOADING, false,
                "false|TIMEOUT_ERROR: rewarded video request timed out"},
           Case{"playable", Kind::Playable, Outcome::Cached, AdData::STATE_LOADING, true, ""},
           Case{"panel", Kind::Panel, Outcome::Error, AdData::STATE_LOADING, false, "false|error"},
           Case{"interstitial_video", Kind::InterstitialVideo, Outcome::Loaded,
                AdData::STATE_LOADED, false, "true|"},
       }) {
    SCOPED_TRACE(c.type);
    // The outcome is fixed when the library is registered, so each row needs a new library and
    // adapter. The framework's own SetUp() has already run, hence the teardown first.
    TearDown();
    SetUp();
    WimoAdsLibrary::Options options;
    options.load_outcomes[c.kind] = c.outcome;
    Start(options);
    adapter->Init();
    auto ad = Ad(c.type);
    ASSERT_TRUE(adapter->LoadAd(ad, AdPreferences{}));
    // Long enough for the library to deliver its answer and for the adapter to handle it.
    StepSeconds(1.1f);
    EXPECT_EQ(ad->state, c.state);
    EXPECT_EQ(ad->is_ad_cached, c.cached);
    std::vector<std::string> reports = LoadReports();
    if (c.report.empty()) {
      EXPECT_TRUE(reports.empty());
    } else {
      ASSERT_EQ(reports.size(), 1u) << ::testing::PrintToString(*pulse.log);
      // Only parts are compared because the report also holds numbers this table does not fix. In
      // "250|false|no fill|2|Kidoz|video" these are the first field and the one between the reason
      // and the network.
      EXPECT_NE(reports[0].find(c.report), std::string::npos) << reports[0];
      EXPECT_NE(reports[0].find("|WimoAds|" + std::string(c.type)), std::string::npos);
    }
  }
}

// The two video kinds are filled together on the library's side, so an event for the interstitial
// kind must also mark the rewarded record. An interstitial is marked by its own event only.
TEST_F(WimoAdsWrapperTest, CachedEventOfOneVideoKindMarksBothVideoKinds) {
  Start();
  adapter->Init();
  auto video = Ad("video", AdData::STATE_LOADING);
  auto iv = Ad("interstitial_video", AdData::STATE_LOADING);
  auto inter = Ad("interstitial", AdData::STATE_LOADING);
  library->SendEvent(Kind::InterstitialVideo, "cached", "");
  // The event reaches the adapter on a frame, not inside SendEvent(), so a step is needed before
  // looking at the flags.
  Step();
  EXPECT_TRUE(video->is_ad_cached && iv->is_ad_cached);
  EXPECT_FALSE(inter->is_ad_cached);
  library->SendEvent(Kind::Interstitial, "cached", "");
  Step();
  EXPECT_TRUE(inter->is_ad_cached);
}

// The adapter tells the two errors apart by the start of the message. A timeout leaves the show
// running; another error ends it without completion, even when it comes from a type that is not on
// screen.
TEST_F(WimoAdsWrapperTest, ErrorsEndARunningShowUnlessTheyAreTimeouts) {
  Start();
  adapter->Init();
  auto ad = Ad("interstitial", AdData::STATE_LOADED);
  ASSERT_TRUE(adapter->ShowAd(ad));
  // The game is held while the ad is on screen: the callbacks go straight in.
  WimoAds* facade = WimoAds::instance.get();
  facade->OnInterstitialOpenedCallback("");
  facade->OnPlayableErrorCallback("TIMEOUT_ERROR: slow");
  EXPECT_EQ(adapter->state, AdService::STATE_SHOWING_AD);
  facade->OnPlayableErrorCallback("NETWORK_ERROR: down");
  EXPECT_EQ(adapter->state, AdService::STATE_ENABLED) << "another type's error ends the show";
  EXPECT_FALSE(adapter->ad_completed);
  EXPECT_TRUE(ServiceLogHas("WimoAds: Event playable ad error with message: NETWORK_ERROR: down"));
}

// Completion depends on the kind: an interstitial counts after 2 seconds, a video needs the 10
// seconds set in SetUp() or the library's completed event, which makes 3 seconds enough. A
// playable closed after 4 seconds does not count.
TEST_F(WimoAdsWrapperTest, AShowHoldsTheGameAndCountsAsCompletedByKind) {
  struct Case {
    const char* type;
    bool video_completes;
    double on_screen;
    bool completed;
  };
  for (const Case& c : {Case{"interstitial", false, 2, true}, Case{"video", false, 8, false},
                        Case{"video", false, 12, true}, Case{"video", true, 3, true},
                        Case{"playable", false, 4, false}}) {
    SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.on_screen));
    TearDown();
    SetUp();
    WimoAdsLibrary::Options options;
    options.video_completes = c.video_completes;
    options.on_screen_seconds = c.on_screen;
    Start(options);
    adapter->Init();
    auto ad = Ad(c.type, AdData::STATE_LOADED);
    ASSERT_TRUE(adapter->ShowAd(ad));
    // Two frames let the opened event arrive, after which the game is held.
    Step(2);
    EXPECT_TRUE(adapter->ad_started);
    EXPECT_TRUE(engine::standins::FullScreenActivity::IsHeld());
    const int frames = engine::Time::frameCount();
    // Stops half a second before the ad closes. Time passes while the frame counter stands still;
    // the next step of one second then crosses the end, so a 12 second video is checked at 11.5
    // and again at 12.5.
    StepSeconds(static_cast<float>(c.on_screen) - 0.5f);
    EXPECT_EQ(engine::Time::frameCount(), frames) << "no frame while the ad is on screen";
    EXPECT_EQ(adapter->state, AdService::STATE_SHOWING_AD);
    StepSeconds(1.0f);
    // The close is handled on frames that run once the game is released.
    Step(3);
    EXPECT_EQ(adapter->state, AdService::STATE_ENABLED);
    EXPECT_EQ(adapter->ad_completed, c.completed);
  }
}

// The start line is sent during init and arrives because the log callback was registered before
// it. The braces in the second line must come through as they are, so native text may not be
// treated as a format string.
TEST_F(WimoAdsWrapperTest, NativeLogLinesGoToTheServiceLogFromConstructionOn) {
  Start();
  library->LogNative("before init, not registered");  // nothing registered yet
  adapter->Init();
  library->LogNative("cache {0} ready");
  Step();
  EXPECT_TRUE(ServiceLogHas("WimoAds (native): VexaBridge: ad library started"));
  EXPECT_TRUE(ServiceLogHas("WimoAds (native): cache {0} ready"));
}

// One lookup happens in Init() and then one per second: after 3.05 seconds there are 1 + 3 = 4.
// The extra 0.05 keeps the check clear of the third tick. Ten more seconds add a single lookup,
// which proves the limit of five.
TEST_F(WimoAdsWrapperTest, WithoutAConsoleTheTabIsLookedForFiveTimes) {
  Start();
  adapter->Init();
  EXPECT_EQ(adapter->console_tab_lookups, 1);
  StepSeconds(3.05f);
  EXPECT_EQ(adapter->console_tab_lookups, 4);
  StepSeconds(10);
  EXPECT_EQ(adapter->console_tab_lookups, 5);
}

// Init() lets the exception out, while LoadAd() catches it, logs it and returns false. The caller
// of Init() must therefore be ready for a throw.
TEST_F(WimoAdsWrapperTest, InitFailsWhenTheLibraryOrTheFacadeIsMissing) {
  WimoAdsLibrary::Options options;
  options.mode = WimoAdsLibrary::Mode::Absent;
  Start(options);
  EXPECT_THROW(adapter->Init(), std::exception);
  EXPECT_EQ(adapter->state, AdService::STATE_DISABLED);

  // Removes the facade so that a second adapter has nothing to talk to. The record made by Ad()
  // goes into the first adapter's list; the orphan gets it as an argument only.
  WimoAds::Reset();
  auto orphan = AdService::Create<WimoAdsWrapper>();
  EXPECT_THROW(orphan->Init(), std::exception);
  EXPECT_FALSE(orphan->LoadAd(Ad("interstitial"), AdPreferences{}));
  EXPECT_TRUE(logs().Contains("WimoAds LoadAd exception: "));
}

namespace mediated {

using WimoWORKS::AdLocation;
using WimoWORKS::AdServices;
using WimoWORKS::AppConfig;
using WimoWORKS::AppConfigAd;
using WimoWORKS::AppConfigAdNetwork;
using WimoWORKS::AppConfigLocation;

// Runs the mediator once per frame, so stepping the engine is all a test has to do. While an ad
// holds the game there are no frames, and the mediator stands still too.
class MediatorDriver : public engine::Component {
 public:
  const char* TypeName() const override { return "MediatorDriver"; }
  void Update() override { AdServices::Update(); }
};

// Uses the same fixture without Start(): the mediator creates the adapter, so the adapter member
// stays null and Ad() must not be called here.
class WimoAdsMediatedTest : public WimoAdsWrapperTest {
 protected:
  // The network and the ad are joined by the same ad_network_id. All of this has to be in place
  // before StartMediator() declares the config loaded.
  void Configure() {
    Settings().ads_enabled = Settings().interstitial_ads_enabled = true;
    Settings().first_ad_delay = -1;
    AppConfigAdNetwork network;
    network.ad_network_id = AdService::SERVICE_WIMOADS;
    network.title = "WimoAds";
    network.settings.enabled = true;
    AppConfig::ad_networks = {network};
    AppConfigAd ad;
    ad.ad_network_id = AdService::SERVICE_WIMOADS;
    ad.key = "wimo-between";
    ad.type = "interstitial";
    ad.enabled = true;
    AppConfig::ads = {AppConfigLocation{"between_scenes", 0, {ad}}};
    engine::SceneObject::Create("Mediator")->AddComponent<MediatorDriver>();
  }
  // The adapter type is registered before the mediator starts, and the config is announced last.
  // The two frames let the driver act on it.
  void StartMediator() {
    WimoAdsWrapper::RegisterAdService();
    AdServices::Init();
    AppConfig::SetState(AppConfig::STATE_LOADED);
    Step(2);
  }
};

// The whole path from config to closed ad, with the library's default options. The answers are
// collected in a list so that a second callback would be noticed.
TEST_F(WimoAdsMediatedTest, ABetweenScenesInterstitialHoldsTheGameUntilItCloses) {
  library = WimoAdsLibrary::Register();
  engine::SceneObject::Create("WimoWORKS")->AddComponent<WimoAds>();
  Configure();
  StartMediator();
  ASSERT_EQ(AdServices::ad_services.size(), 1u);
  EXPECT_EQ(AdServices::state(), AdServices::STATE_ENABLED);
  // Gives the mediator's own load time to finish, since nothing in this test calls LoadAd()
  // itself.
  StepSeconds(1.2f);
  std::vector<bool> answers;
  ASSERT_TRUE(AdServices::ShowAd(AdLocation::KEYWORD_BETWEEN_SCENES,
                                 [&](bool done) { answers.push_back(done); }));
  Step(2);
  ASSERT_TRUE(engine::standins::FullScreenActivity::IsHeld());
  const int frames = engine::Time::frameCount();
  // The ad is still on screen here, and the next second takes the time past its end.
  StepSeconds(11.5f);
  EXPECT_EQ(engine::Time::frameCount(), frames) << "no frame while the ad is on screen";
  EXPECT_TRUE(answers.empty());
  StepSeconds(1.0f);
  Step(3);
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_EQ(AdServices::state(), AdServices::STATE_ENABLED);

  std::vector<std::string> methods = Methods();
  // Gives the index of the first such call, or the size of the list if there was none. The last
  // check below thus proves that the show happened, and the chain of comparisons that the load
  // did.
  auto at = [&](const std::string& m) {
    return std::find(methods.begin(), methods.end(), m) - methods.begin();
  };
  ASSERT_EQ(methods.front(), "getInstance");
  EXPECT_EQ(at("setLoggedMessageEvent"), 8) << "the eight registrations";
  EXPECT_EQ(at("init"), 9);
  // getInstance is at 0, the registrations at 1 to 8 and init at 9, so the 37 settings fill 10 to
  // 46.
  EXPECT_EQ(at("setInstallAppTracking"), 9 + 37);
  EXPECT_LT(at("setInstallAppTracking"), at("loadInterstitial"));
  EXPECT_LT(at("loadInterstitial"), at("showInterstitial"));
  EXPECT_LT(at("showInterstitial"), static_cast<long>(methods.size()));
}

// The same missing library that makes Init() throw must not stop the mediator: it catches the
// exception, logs it with the service ID and keeps the adapter out of its list.
TEST_F(WimoAdsMediatedTest, WithoutTheLibraryTheMediatorLeavesTheAdapterOut) {
  WimoAdsLibrary::Options options;
  options.mode = WimoAdsLibrary::Mode::Absent;
  library = WimoAdsLibrary::Register(options);
  engine::SceneObject::Create("WimoWORKS")->AddComponent<WimoAds>();
  Configure();
  StartMediator();
  EXPECT_TRUE(AdServices::ad_services.empty());
  EXPECT_TRUE(logs().Contains("Failed to add ad service ID: WimoAds with error: "));
  EXPECT_TRUE(logs().Contains("ClassNotFoundException"));
}

}  // namespace mediated

}  // namespace
