// A shown ad, as an adapter reports it, reaches both partner SDKs and the
// ads-per-play-time totals through the services the kit start-up installs.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/sdk/firebase_analytics/firebase_analytics.h"
#include "engine/standins/firebase_analytics/firebase_analytics_stand_in.h"
#include "engine/standins/singular/singular_stand_in.h"
#include "kit/analytics/ads_per_minute_tracker.h"
#include "kit/analytics/firebase_ad_tracking_listener.h"
#include "kit/analytics/firebase_wrapper.h"
#include "kit/analytics/singular_ad_tracking.h"
#include "kit/analytics/singular_wrapper.h"
#include "kit/foundation/kit_services.h"
#include "kit/foundation/saved_data/firebase_event_sink.h"
#include "kit/startup/kit_startup.h"
#include "kit/tests/support/kit_ads_fixture.h"
#include "kit/tests/support/scripted_ad_service.h"

namespace {

using namespace WimoWORKS;
using engine::standins::FirebaseAnalyticsStandIn;
using engine::standins::SingularStandIn;

class PartnerTrackingTest : public WimoWORKS::testing::KitAdsTest {
 protected:
  void SetUp() override {
    KitAdsTest::SetUp();
    ResetConnectors();
    KitStartup::InstallServices();
    firebase = FirebaseAnalyticsStandIn::Install();
  }
  void TearDown() override {
    ResetConnectors();
    KitServices::Clear();
    KitAdsTest::TearDown();
  }
  // Puts the static state of both partners' connectors, the play time, the event sink and the
  // Firebase SDK back to empty. It needs no fixture members, so SetUp can call it before
  // `firebase` is set.
  static void ResetConnectors() {
    FirebaseWrapper::Reset();
    SingularWrapper::Reset();
    FirebaseAdTrackingListener::Reset();
    SingularAdTracking::Reset();
    AdsPerMinuteTracker::Reset();
    SavedData::total_play_time = 0;
    FirebaseEventSink::Set(nullptr);
    engine::sdk::firebase::FirebaseAnalytics::Install(nullptr);
  }
  std::shared_ptr<FirebaseAnalyticsStandIn> firebase;
};

TEST_F(PartnerTrackingTest, AShownAdReachesBothPartnersAndThePlayTimeTotals) {
  Settings().ga_disabled_countries = "us";
  Settings().singular_api_key = "key";
  Settings().singular_api_secret = "secret";
  SingularStandIn* singular =
      engine::SceneObject::Create("SingularSDKObject")->AddComponent<SingularStandIn>();
  engine::SceneObject::Create("FirebaseWrapper")->AddComponent<FirebaseWrapper>();
  FirebaseAdTrackingListener::Init();
  SingularWrapper::AddInitEvent();
  SingularAdTracking::Init();
  // The connectors are set up before this, since invoking the event reaches just the handlers
  // already added.
  AppConfig::OnConfigInitialized.Invoke();
  AppConfig::SetState(AppConfig::STATE_LOADED);
  Step(firebase->check_frames + 1);
  ASSERT_TRUE(FirebaseWrapper::is_initialized());
  ASSERT_TRUE(SingularWrapper::is_initialized());
  // Set before Init, because the tracker enables itself on a user's first run.
  SavedData::first_run = true;
  AdsPerMinuteTracker::Init();

  WimoWORKS::testing::ScriptedAdService network;
  network.title = "TestAds";
  ImpressionData record;
  record.ad_platform = "TestAds";
  record.currency = "USD";
  record.value = 0.02;
  // Of the three shows, this one alone carries an impression record. The two interstitial kinds
  // pass null, which has to be accepted as an ad without revenue data.
  network.TrackEvent("show", nullptr, "video", &record, true);
  network.TrackEvent("show", nullptr, "interstitial", nullptr, true);
  network.TrackEvent("show", nullptr, "interstitial_video", nullptr, true);

  std::vector<std::string> names;
  for (const auto& e : firebase->Events()) names.push_back(e.name);
  // Each show gives `ad_finished` and `ad_impression_day`. The record adds `ad_impression` to the
  // first show, and the second show adds `ad_finished_24h_2`, so the list has 3 + 3 + 2 = 8 names.
  EXPECT_EQ(names,
            (std::vector<std::string>{"ad_finished", "ad_impression", "ad_impression_day",
                                      "ad_finished", "ad_impression_day", "ad_finished_24h_2",
                                      "ad_finished", "ad_impression_day"}));
  int revenue = 0, finished = 0;
  for (const auto& c : singular->calls()) {
    // `rfind` with position 0 matches at the start of the text alone, and the comparison adds 0 or
    // 1 to the count.
    revenue += c.text.rfind("AdRevenue TestAds USD", 0) == 0;
    finished += c.text.rfind("Event ad_finished{", 0) == 0;
  }
  EXPECT_EQ(revenue, 1);
  EXPECT_EQ(finished, 3);

  // Play time is in seconds: 30 * 60 = 1800 reaches the 30 minute mark, so the Update below sends
  // the totals without stepping any frames. The one video counts as rewarded, and both
  // interstitial kinds share the other total, giving 1 and 2.
  SavedData::total_play_time = 30 * 60;
  AdsPerMinuteTracker::Update();
  const auto last = firebase->Events().back();
  EXPECT_EQ(last.ToString(),
            "LogEvent ads_in_30_mins(rewardedWatched=1, interstitialWatched=2, playableWatched=0) "
            "[collection=on check=Available]");
}

}  // namespace
