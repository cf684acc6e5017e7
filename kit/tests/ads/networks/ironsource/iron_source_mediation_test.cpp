// A child's interstitial and rewarded video through the mediator, headless on
// the ironSource stand-in.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/sdk/ironsource/iron_source_sdk.h"
#include "engine/standins/full_screen_activity/full_screen_activity.h"
#include "engine/standins/ironsource/iron_source_stand_in.h"
#include "kit/ads/ad_location.h"
#include "kit/ads/ad_services.h"
#include "kit/ads/networks/ironsource/iron_source_wrapper.h"
#include "kit/foundation/app_config/app_config.h"
#include "kit/foundation/executor/main_thread_executor.h"
#include "kit/foundation/privacy_settings/privacy_settings.h"
#include "kit/tests/support/kit_ads_fixture.h"
#include "kit/tests/support/recording_trackers.h"
#include "kit/tests/support/recording_wimo_pulse_listener.h"
#include "kit/tests/support/scripted_ad_service.h"

namespace WimoWORKS::testing {
namespace {

using engine::standins::FullScreenActivity;
using engine::standins::IronSourceStandIn;

// Gives the mediator its update from the scene's frames, so it stands still together with the game
// while an ad holds them.
class MediatorDriver : public engine::Component {
 public:
  const char* TypeName() const override { return "MediatorDriver"; }
  void Update() override { AdServices::Update(); }
};

// An ironSource entry for a child: key_no_comp stays unset because no test here goes over the age
// limit.
AppConfigAd Ad(const std::string& key, const std::string& type) {
  AppConfigAd ad;
  ad.ad_network_id = AdService::SERVICE_IRONSOURCE;
  ad.key = key;
  ad.type = type;
  ad.priority = 1;
  ad.enabled = true;
  return ad;
}

class IronSourceMediationTest : public KitAdsTest {
 protected:
  void SetUp() override {
    KitAdsTest::SetUp();
    PrivacySettings::Reset();
    sdk = IronSourceStandIn::Install();
    MainThreadExecutor::Init();
    engine::SceneObject::Create("Mediator")->AddComponent<MediatorDriver>();
    Settings().ads_enabled = true;
    Settings().interstitial_ads_enabled = true;
    Settings().rewarded_ads_enabled = true;
    Settings().first_ad_delay = -1;
    Settings().next_ad_delay = 0;
    log = std::make_shared<CallLog>();
    pulse = std::make_unique<RecordingWimoPulseListener>(log);
    // The listener is handed over as a plain pointer; the fixture's unique_ptr keeps the object
    // alive for the length of the test.
    WimoPulseListener::SetListener(pulse.get());
    tracker = std::make_unique<RecordingTracker>(Trackers::firebase, log);
    tracker->Register();
  }
  void TearDown() override {
    AdServices::Reset();
    engine::sdk::ironsource::IronSourceSdk::Reset();
    sdk.reset();
    PrivacySettings::Reset();
    KitAdsTest::TearDown();
  }
  // Counts the log lines that start with the prefix, since rfind from position 0 can match only
  // there. A short prefix also counts longer lines, so "IronSource|interstitial" finds the report
  // whatever follows the type.
  int Count(const std::string& prefix) const {
    return static_cast<int>(std::count_if(
        log->begin(), log->end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
  }
  // Shows the placement and steps until its callback came; the frames run
  // while the ad was up are counted.
  bool Show(const AdLocationKeyword& keyword, int* frames_while_up) {
    std::optional<bool> result;
    EXPECT_TRUE(AdServices::ShowAd(keyword, [&](bool c) { result = c; }));
    *frames_while_up = 0;
    // Remembers whether the ad held the game at any point, for the check after the loop.
    bool was_held = false;
    for (int i = 0; i < 3000 && !result; ++i) {
      // A frame counts only if the ad held the game both before and after the step and the frame
      // number moved. The steps that open or close the ad may run a frame and are left out.
      const int before = engine::Time::frameCount();
      const bool held = FullScreenActivity::IsHeld();
      was_held = was_held || held;
      Step();
      if (held && FullScreenActivity::IsHeld() && engine::Time::frameCount() != before)
        ++*frames_while_up;
    }
    // Leaves time after the callback for a late impression report, so the counts the tests take
    // next are final.
    StepSeconds(2);
    // Without this check, zero frames while the ad was up would also be the result for an ad that
    // never appeared.
    EXPECT_TRUE(was_held) << "the ad never covered the game";
    EXPECT_TRUE(result.has_value());
    return result.value_or(false);
  }

  std::shared_ptr<IronSourceStandIn> sdk;
  std::shared_ptr<CallLog> log;
  std::unique_ptr<RecordingWimoPulseListener> pulse;
  std::unique_ptr<RecordingTracker> tracker;

  // Must run before AdServices::Init. The child and older keys all differ, so a mix-up shows in
  // the recorded calls, and the network is appended so that a test can add another beside it.
  void ConfigureIronSource() {
    IronSourceWrapper::RegisterAdService();
    AppConfigAdNetwork network;
    network.ad_network_id = AdService::SERVICE_IRONSOURCE;
    network.title = "IronSource";
    network.settings.enabled = true;
    network.settings.allow_no_comp = true;
    network.settings.key1 = "child_app_key";
    network.settings.key2 = "child_interstitial";
    network.settings.key3 = "child_rewarded";
    network.settings.key1_no_comp = "older_app_key";
    network.settings.key2_no_comp = "older_interstitial";
    network.settings.key3_no_comp = "older_rewarded";
    AppConfig::ad_networks.push_back(network);
  }
};

// Follows one child from the configuration through two shows: first what the SDK had been told by
// the time of Init, then one report for each ad.
TEST_F(IronSourceMediationTest, AChildSeesAnInterstitialAndARewardedVideoEachReportedOnce) {
  ConfigureIronSource();
  AppConfigLocation start;
  start.keyword = "start";
  start.ad = {Ad("child_interstitial", "interstitial")};
  AppConfig::ads.push_back(start);
  AppConfigLocation reward;
  reward.keyword = "reward_coins";
  reward.ad = {Ad("child_rewarded", "video")};
  AppConfig::ads.push_back(reward);

  AdServices::Init();
  AppConfig::SetState(AppConfig::STATE_LOADED);
  StepSeconds(2);
  ASSERT_EQ(AdServices::state(), AdServices::STATE_ENABLED);

  // Every child entry went out before the SDK's Init.
  const auto entries = sdk->Entries();
  // Each recorded entry keeps the metadata and consent set before it, so the state at Init can be
  // read here although the run is already two seconds further on.
  auto init = std::find_if(entries.begin(), entries.end(),
                           [](const auto& e) { return e.call.member == "Init"; });
  ASSERT_NE(init, entries.end());
  EXPECT_EQ(init->call.args[0].AsString(), "child_app_key");
  // The whole map is compared, so a missing, changed or additional key fails. The order of the
  // calls plays no part in this comparison.
  const std::map<std::string, std::string> child = {
      {"do_not_sell", "true"},
      {"is_child_directed", "true"},
      {"is_deviceid_optout", "true"},
      {"Google_Family_Self_Certified_SDKS", "true"},
      {"AdMob_TFCD", "true"},
      {"AdMob_TFUA", "true"},
      {"Chartboost_Coppa", "true"},
      {"AppLovin_AgeRestrictedUser", "true"},
      {"AdMob_MaxContentRating", "MAX_AD_CONTENT_RATING_G"},
      {"VexaAds_coppa", "true"},
      {"Vungle_coppa", "true"},
      {"Pangle_COPPA", "1"},
      {"InMobi_AgeRestricted", "true"},
      {"META_Mixed_Audience", "false"}};
  EXPECT_EQ(init->metadata_before, child);
  // An empty optional would mean that consent was never sent. A child needs an explicit false.
  EXPECT_EQ(init->consent_before, std::optional<bool>(false));
  for (auto e = init + 1; e != entries.end(); ++e)
    EXPECT_NE(e->call.member, "SetMetaData") << "metadata after Init: " << e->line;

  int frames = 0;
  // The prefixes checked after this show match the same log line. Both counts being 1 means there
  // was one report and that it carried the impression data, not one report without data and a
  // second one with it.
  EXPECT_TRUE(Show(AdLocation::KEYWORD_START, &frames));
  EXPECT_EQ(frames, 0) << "frames ran while the interstitial was up";
  EXPECT_EQ(Count("firebase impression IronSource|interstitial"), 1);
  EXPECT_EQ(Count("firebase impression IronSource|interstitial|1|start|IronSource"), 1)
      << "with the stand-in's impression data";

  StepSeconds(2);
  EXPECT_TRUE(Show(AdLocation::KEYWORD_REWARD_COINS, &frames));
  EXPECT_EQ(frames, 0) << "frames ran while the rewarded video was up";
  EXPECT_EQ(Count("firebase impression IronSource|video"), 1);
  // The SDK raised one impression for each show, so the single reports above are not the result of
  // missing data.
  EXPECT_EQ(sdk->ImpressionsRaised(), 2);
}

// Two networks compete for one placement. The first has loaded its ad but loses it before the
// show, and the player must still get an ad from the second.
TEST_F(IronSourceMediationTest, AnAdNoLongerReadyAtShowTimeGivesWayToTheNextCandidate) {
  ConfigureIronSource();
  auto other = AdService::Create<ScriptedAdService>(AdService::SERVICE_TEST_ADS);
  other->default_answer.load_seconds = 0.1;
  other->default_answer.on_screen_seconds = 1;
  // This service has no wrapper to register it, so it is put straight into the list of services
  // waiting for initialization, which has to happen before Init.
  AdServices::unintialized_ad_services.push_back(other);
  AppConfigAdNetwork network;
  network.ad_network_id = AdService::SERVICE_TEST_ADS;
  network.title = "Scripted";
  network.settings.enabled = true;
  network.settings.allow_no_comp = true;
  AppConfig::ad_networks.push_back(network);
  AppConfigLocation start;
  start.keyword = "start";
  // Ad() fills in the ironSource id and priority 1, so both are overwritten to make this the
  // second candidate.
  AppConfigAd scripted = Ad("scripted", "interstitial");
  scripted.ad_network_id = AdService::SERVICE_TEST_ADS;
  scripted.priority = 2;
  start.ad = {Ad("child_interstitial", "interstitial"), scripted};
  AppConfig::ads.push_back(start);

  AdServices::Init();
  AppConfig::SetState(AppConfig::STATE_LOADED);
  StepSeconds(2);
  ASSERT_EQ(AdServices::state(), AdServices::STATE_ENABLED);
  // Switched only after the loads, so the ironSource record still counts as loaded and the refusal
  // comes at show time.
  sdk->script.ready_false = true;
  int frames = 0;
  EXPECT_TRUE(Show(AdLocation::KEYWORD_START, &frames));
  // The unready ad is turned away before the SDK's ShowAd, so the completed show must have come
  // from the scripted service.
  EXPECT_TRUE(sdk->LinesOf("ShowAd").empty());
  EXPECT_NE(std::find(other->calls.begin(), other->calls.end(), "ShowAd scripted"), other->calls.end())
      << "the next candidate was shown";
}

}  // namespace
}  // namespace WimoWORKS::testing
