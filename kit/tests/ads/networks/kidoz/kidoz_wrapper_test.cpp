#include "kit/ads/networks/kidoz/kidoz_wrapper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/time.h"
#include "engine/core/timers.h"
#include "engine/sdk/kidoz/kidoz_sdk.h"
#include "engine/standins/full_screen_activity/full_screen_activity.h"
#include "engine/standins/kidoz/kidoz_stand_in.h"
#include "kit/foundation/diagnostics/sdk_debug.h"
#include "kit/foundation/diagnostics/sdk_log_queue.h"
#include "kit/foundation/executor/main_thread_executor.h"
#include "kit/foundation/privacy_settings/privacy_settings.h"
#include "kit/tests/support/ad_adapter_fixture.h"

namespace {

using engine::standins::FullScreenActivity;
using engine::standins::KidozStandIn;
using WimoWORKS::AdData;
using WimoWORKS::AdPreferences;
using WimoWORKS::AdService;
using WimoWORKS::AnalyticsHelper;
using WimoWORKS::AppConfigAdNetwork;
using WimoWORKS::ImpressionData;
using WimoWORKS::KidozWrapper;
using WimoWORKS::PrivacySettings;
using WimoWORKS::SDKDebug;
using WimoWORKS::Trackers;

struct Kidoz {
  using Wrapper = KidozWrapper;
  using StandIn = KidozStandIn;
  using Sdk = engine::sdk::kidoz::KidozSdk;
  static constexpr int kService = AdService::SERVICE_KIDOZ;
  static AppConfigAdNetwork Network() {
    // The four key values differ, so the init call recorded by the SDK shows which pair the
    // adapter read: key1 and key2 below the age limit, the no_comp pair above it.
    AppConfigAdNetwork n;
    n.ad_network_id = AdService::SERVICE_KIDOZ;
    n.title = "Kidoz";
    n.settings.key1 = "child_dev";
    n.settings.key2 = "child_token";
    n.settings.key1_no_comp = "older_dev";
    n.settings.key2_no_comp = "older_token";
    return n;
  }
  static std::vector<Trackers> Recorded() { return {Trackers::firebase}; }
};

class KidozTest : public WimoWORKS::testing::AdAdapterTest<Kidoz> {
 protected:
  void SetUp() override {
    AdAdapterTest::SetUp();
    // Impression handlers pass their work to this executor, so it has to be set up before a test
    // raises one.
    WimoWORKS::MainThreadExecutor::Init();
  }
};

TEST_F(KidozTest, TheSdkStartsWithTheKeysOfTheUsersAgeClass) {
  struct Row {
    bool over_age;
    std::string init;
  };
  const Row rows[] = {
      {false, "Kidoz.init(\"child_dev\", \"child_token\")"},
      {true, "Kidoz.init(\"older_dev\", \"older_token\")"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.init);
    sdk->Reset();
    PrivacySettings::age_over_kids_protection_limit = row.over_age;
    Start();
    EXPECT_EQ(sdk->Lines(), std::vector<std::string>{row.init});
    EXPECT_EQ(adapter->state, AdService::STATE_ENABLED);
    EXPECT_TRUE(Logged("Kidoz: Init"));
    // One handler per event after a start; a second subscription would deliver the event twice.
    EXPECT_EQ(sdk->OnInterstitialLoaded.Count(), 1u);
    EXPECT_EQ(sdk->OnRewardedClosed.Count(), 1u);
    // Destroying the adapter must take its handlers off the SDK events, or a later event would
    // call into a dead object.
    adapter.reset();
    EXPECT_EQ(sdk->OnInterstitialLoaded.Count(), 0u) << "handlers go with the adapter";
    EXPECT_EQ(sdk->OnRewardedImpression.Count(), 0u);
  }
}

// Each row lacks exactly one thing, so the disabled state has a single cause. Clearing key1 or
// key2 has this effect because the test relies on the age flag being false, where the no_comp
// pair, still filled, is not read.
TEST_F(KidozTest, WithoutIdTokenOrSdkTheAdapterStaysDisabledAndNeverAsksToLoad) {
  AppConfigAdNetwork no_id = Network();
  no_id.settings.key1.clear();
  AppConfigAdNetwork no_token = Network();
  no_token.settings.key2.clear();
  struct Row {
    const char* name;
    AppConfigAdNetwork network;
    bool installed;
  };
  const Row rows[] = {{"no id", no_id, true},
                      {"no token", no_token, true},
                      {"no SDK", Network(), false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    sdk->Reset();
    engine::sdk::kidoz::KidozSdk::Install(row.installed ? sdk : nullptr);
    Start(row.network);
    EXPECT_EQ(adapter->state, AdService::STATE_DISABLED);
    for (const char* type : {AdData::TYPE_INTERSTITIAL, AdData::TYPE_VIDEO}) {
      auto ad = Ad(type);
      EXPECT_FALSE(adapter->LoadAd(ad, AdPreferences::DefaultSettings()));
      EXPECT_EQ(ad->state, AdData::STATE_EMPTY);
      // A refused load is not a failed one: the attempt count stays at 0, so no back-off begins.
      EXPECT_EQ(ad->attempt, 0);
    }
    Step(3);
    EXPECT_TRUE(sdk->Lines().empty());
    adapter.reset();
  }
}

TEST_F(KidozTest, LoadAcceptsOnlyEmptyInterstitialAndVideoRecords) {
  Start();
  struct Row {
    const char* type;
    int state_before;
    bool accepted;
    const char* sdk_call;
    const char* line;
  };
  const Row rows[] = {
      {AdData::TYPE_INTERSTITIAL, AdData::STATE_EMPTY, true, "Kidoz.loadInterstitialAd()",
       "Kidoz: Load interstitial ad"},
      {AdData::TYPE_VIDEO, AdData::STATE_EMPTY, true, "Kidoz.loadRewardedAd()",
       "Kidoz: Load video ad"},
      {AdData::TYPE_PANEL, AdData::STATE_EMPTY, false, nullptr, nullptr},
      {AdData::TYPE_INTERSTITIAL_VIDEO, AdData::STATE_EMPTY, false, nullptr, nullptr},
      {AdData::TYPE_INTERSTITIAL, AdData::STATE_LOADING, false, nullptr, nullptr},
      {AdData::TYPE_VIDEO, AdData::STATE_LOADED, false, nullptr, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.type) + " in state " + std::to_string(row.state_before));
    sdk->ClearLog();
    SDKDebug::logQueue.Clear();
    auto ad = Ad(row.type);
    ad->state = row.state_before;
    EXPECT_EQ(adapter->LoadAd(ad, AdPreferences::DefaultSettings()), row.accepted);
    if (row.accepted) {
      EXPECT_EQ(ad->state, AdData::STATE_LOADING);
      EXPECT_EQ(sdk->Lines(), std::vector<std::string>{row.sdk_call});
      EXPECT_TRUE(Logged(row.line));
      // An accepted load is remembered per format. The comparison goes through std::string because
      // the type constants are C strings, and == on two of them would compare addresses.
      EXPECT_EQ(row.type == std::string(AdData::TYPE_VIDEO) ? adapter->lastRewardedLoad
                                                           : adapter->lastInterstitialLoad,
                ad);
    } else {
      EXPECT_EQ(ad->state, row.state_before);
      EXPECT_EQ(ad->attempt, 0);
      EXPECT_TRUE(sdk->Lines().empty());
    }
    // Lets the SDK's answer to an accepted load arrive now, so that it does not land during the
    // next row.
    Step(2);
  }
}

TEST_F(KidozTest, ALoadedAnswerMarksTheRecordsThenReportsSuccess) {
  Start();
  auto ad = Loaded(AdData::TYPE_VIDEO);
  EXPECT_TRUE(Logged("Kidoz: Rewarded video loaded rewarded"));
  const auto reports = Reports("TrackAdLoaded");
  ASSERT_EQ(reports.size(), 1u);
  // The fields read success true, no reason, attempt -1. A fresh record has attempt 0, so -1 shows
  // that the record was marked as loaded before the report was built.
  EXPECT_NE(reports[0].find("|true||-1|Kidoz|video"), std::string::npos) << reports[0];
}

TEST_F(KidozTest, AFailedLoadReportsTheLoadingRecordThenTakesOneBackOffStep) {
  Start();
  sdk->script.load_fills = false;
  for (const char* type : {AdData::TYPE_INTERSTITIAL, AdData::TYPE_VIDEO}) {
    SCOPED_TRACE(type);
    log->clear();
    auto ad = Ad(type);
    ASSERT_TRUE(adapter->LoadAd(ad, AdPreferences::DefaultSettings()));
    Step(2);
    const auto reports = Reports("TrackAdLoaded");
    ASSERT_EQ(reports.size(), 1u);
    // Sent before the records were marked: success false, attempt 0.
    EXPECT_NE(reports[0].find("|false|failedToLoad|0|Kidoz|" + std::string(type)),
              std::string::npos)
        << reports[0];
    // By now the record has been marked: it is empty and can be loaded again, attempt has gone
    // from 0 to 1, and the wait is the one for attempt 1. A 2 would mean the failure was counted
    // twice.
    EXPECT_EQ(ad->state, AdData::STATE_EMPTY);
    EXPECT_EQ(ad->attempt, 1);
    EXPECT_DOUBLE_EQ(ad->preload_timeout, AdData::GetTimeoutLenght(1));
  }
  EXPECT_TRUE(Logged("Kidoz: Interstitial ad failed to load"));
  EXPECT_TRUE(Logged("Kidoz: Rewarded video failed to load no fill"));
}

TEST_F(KidozTest, AShowTheSdkHasNoAdForIsRefusedAndLeavesTheRecord) {
  Start();
  sdk->script.loaded_at_show = false;
  for (const char* type : {AdData::TYPE_INTERSTITIAL, AdData::TYPE_VIDEO}) {
    SCOPED_TRACE(type);
    auto ad = Loaded(type);
    sdk->ClearLog();
    EXPECT_FALSE(adapter->ShowAd(ad));
    EXPECT_EQ(adapter->state, AdService::STATE_ENABLED);
    EXPECT_EQ(ad->state, AdData::STATE_LOADED);
    // The load calls were cleared above, so a show call reaching the SDK would make this two
    // lines.
    ASSERT_EQ(sdk->Lines().size(), 1u) << "only the loaded check";
  }
  auto panel = Ad(AdData::TYPE_PANEL);
  EXPECT_FALSE(adapter->ShowAd(panel));
  EXPECT_EQ(adapter->state, AdService::STATE_ENABLED);
}

// An interstitial completes through its impression. A rewarded video completes through the reward,
// here after 3 s, or through time on screen: 8 s is too short and 12 s is enough, so the limit
// lies between the two.
TEST_F(KidozTest, TheEndOfAShowDecidesCompletion) {
  struct Row {
    const char* name;
    const char* type;
    double on_screen;
    bool reward;
    bool completed;
  };
  const Row rows[] = {
      // The interstitial's impression comes off the main thread and counts
      // once the executor has run it.
      {"interstitial, 2 s", AdData::TYPE_INTERSTITIAL, 2, false, true},
      {"rewarded, no reward, 8 s", AdData::TYPE_VIDEO, 8, false, false},
      {"rewarded, no reward, 12 s", AdData::TYPE_VIDEO, 12, false, true},
      {"rewarded, reward, 3 s", AdData::TYPE_VIDEO, 3, true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    sdk->Reset();
    sdk->script.on_screen_seconds = row.on_screen;
    sdk->script.reward_granted = row.reward;
    log->clear();
    Start();
    auto ad = Loaded(row.type);
    EXPECT_TRUE(adapter->ShowAd(ad));
    EXPECT_EQ(adapter->state, AdService::STATE_SHOWING_AD);
    // The record is emptied as the show starts, not when the ad closes.
    EXPECT_EQ(ad->state, AdData::STATE_EMPTY);
    // The ad need not be on screen when ShowAd returns, so the first loop waits for it to open and
    // the second for it to close. The cap of 3000 frames turns a show that never opens or closes
    // into failed checks, not a hang.
    for (int i = 0; i < 3000 && !FullScreenActivity::IsActive(); ++i) Step();
    for (int i = 0; i < 3000 && FullScreenActivity::IsActive(); ++i) Step();
    Step(2);
    EXPECT_EQ(sdk->ImpressionsRaised(), 1);
    EXPECT_TRUE(adapter->ad_started);
    EXPECT_EQ(adapter->state, AdService::STATE_ENABLED);
    EXPECT_EQ(adapter->ad_completed, row.completed);
    EXPECT_EQ(Reports("firebase impression Kidoz|" + std::string(row.type)).size(), 1u);
    EXPECT_EQ(Reports("TrackAdFinished").size(), 1u);
    adapter.reset();
  }
  EXPECT_TRUE(Logged("Kidoz: Interstitial ad impression interstitial"));
  EXPECT_TRUE(Logged("Kidoz: Interstitial ad closed"));
  EXPECT_TRUE(Logged("Kidoz: Rewarded video impression rewarded"));
  EXPECT_TRUE(Logged("Kidoz: Rewarded video ad reward received reward"));
  EXPECT_TRUE(Logged("Kidoz: Rewarded video ad closed rewarded"));
}

TEST_F(KidozTest, TheImpressionWaitsForTheMainThreadAndCarriesTheConfiguredRate) {
  Start();
  WimoWORKS::AppConfigAdImpressionRate rate;
  rate.interstitial = 0.004;
  adapter->SetAdImpressionRate(rate);
  auto ad = Loaded(AdData::TYPE_INTERSTITIAL);
  // Listens as the wimopulse tracker. calls counts each event, while data gets a copy only when
  // impression data came with it, so an event without data ends the wait below and then fails the
  // size check.
  struct Show : WimoWORKS::IOnTrackAdImpressionEvent {
    Trackers GetTracker() override { return Trackers::wimopulse; }
    void TrackAdImpressionEvent(const std::string&, const std::string&, const std::string&,
                                const std::optional<std::string>&,
                                const ImpressionData* d) override {
      if (d) data.push_back(*d);
      ++calls;
    }
    std::vector<ImpressionData> data;
    int calls = 0;
  } shows;
  // The list holds a raw pointer to this local object, so it must be emptied before the object
  // goes out of scope.
  AnalyticsHelper::onTrackAdImpressionEvents.push_back(&shows);
  EXPECT_TRUE(adapter->ShowAd(ad));
  // The shown event, then the impression from the timer thread, run through
  // the executor in a later frame.
  for (int i = 0; i < 10 && shows.calls == 0; ++i) Step();
  ASSERT_EQ(shows.data.size(), 1u);
  EXPECT_EQ(shows.data[0].ad_platform, "Kidoz");
  EXPECT_EQ(shows.data[0].ad_format, "interstitial");
  EXPECT_EQ(shows.data[0].currency, "USD");
  EXPECT_DOUBLE_EQ(shows.data[0].value, 0.004);
  for (int i = 0; i < 3000 && FullScreenActivity::IsActive(); ++i) Step();
  AnalyticsHelper::onTrackAdImpressionEvents.clear();
  adapter->SetAdImpressionRate(std::nullopt);
  EXPECT_FALSE(adapter->GetImpressionData(AdData::TYPE_INTERSTITIAL).has_value());
}

TEST_F(KidozTest, AFailedShowMarksTheRecordsFailedAndEndsTheShowNotCompleted) {
  Start();
  auto ad = Loaded(AdData::TYPE_VIDEO);
  // Never loaded or shown itself: its attempt going to 1 shows that a failed show marks the other
  // records of the type too.
  auto other = Ad(AdData::TYPE_VIDEO);
  sdk->script.show_fails = true;
  // The loaded check has to pass, or ShowAd would return false and the failing show would not be
  // reached.
  sdk->script.loaded_at_show = true;
  EXPECT_TRUE(adapter->ShowAd(ad));
  Step(2);
  EXPECT_FALSE(FullScreenActivity::IsActive());
  EXPECT_EQ(adapter->state, AdService::STATE_ENABLED);
  EXPECT_FALSE(adapter->ad_completed);
  EXPECT_EQ(other->attempt, 1);
  EXPECT_TRUE(Logged("Kidoz: Rewarded video ad failed to show show failed"));
}

TEST_F(KidozTest, AnImpressionForAGoneAdapterIsDropped) {
  Start();
  // Raised on another thread: queued for the main thread, which runs it after
  // the adapter has gone.
  std::thread([this] { sdk->OnInterstitialImpression.Invoke("late"); }).join();
  // The join above guarantees that the impression was raised before this reset, so the queued work
  // outlives the adapter it was meant for.
  adapter.reset();
  Step(3);
  EXPECT_FALSE(Logged("Kidoz: Interstitial ad impression late"));

  // The same path with a living adapter. It shows that Step does run queued impressions, so the
  // missing line above means that the work was dropped and is not still waiting.
  Start();
  std::thread([this] { sdk->OnRewardedImpression.Invoke("in time"); }).join();
  Step(3);
  EXPECT_TRUE(Logged("Kidoz: Rewarded video impression in time"));
  EXPECT_TRUE(adapter->ad_started);
}

}  // namespace
