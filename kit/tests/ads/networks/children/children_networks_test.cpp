// The two children's networks behind the ad services: each serves an
// interstitial and a rewarded video through its SDK stand-in, from the
// configuration to the game's callback.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/sdk/kidoz/kidoz_sdk.h"
#include "engine/sdk/superawesome/super_awesome_sdk.h"
#include "engine/standins/full_screen_activity/full_screen_activity.h"
#include "engine/standins/kidoz/kidoz_stand_in.h"
#include "engine/standins/superawesome/super_awesome_stand_in.h"
#include "kit/ads/ad_location.h"
#include "kit/ads/ad_services.h"
#include "kit/ads/networks/kidoz/kidoz_wrapper.h"
#include "kit/ads/networks/superawesome/super_awesome_wrapper.h"
#include "kit/foundation/app_config/app_config.h"
#include "kit/foundation/executor/main_thread_executor.h"
#include "kit/foundation/privacy_settings/privacy_settings.h"
#include "kit/tests/support/kit_ads_fixture.h"

namespace WimoWORKS::testing {
namespace {

using engine::standins::FullScreenActivity;
using engine::standins::KidozStandIn;
using engine::standins::SuperAwesomeStandIn;

// Forwards the scene's frame update to the static AdServices::Update, so the mediator advances
// with the stepped frames and no test has to call it by hand.
class MediatorDriver : public engine::Component {
 public:
  const char* TypeName() const override { return "MediatorDriver"; }
  void Update() override { AdServices::Update(); }
};

// Builds one ad entry that holds both of a placement's keys. A child's show uses key, a show over
// the age limit uses key_no_comp: for reward_coins that is 30473 against 30483, so the id in the
// SDK log tells which one was taken.
AppConfigAd Entry(int network, const std::string& key, const std::string& key_no_comp,
                  const std::string& type) {
  AppConfigAd ad;
  ad.ad_network_id = network;
  ad.key = key;
  ad.key_no_comp = key_no_comp;
  ad.type = type;
  ad.priority = 1;
  ad.enabled = true;
  return ad;
}

class ChildrenNetworksTest : public KitAdsTest {
 protected:
  void SetUp() override {
    KitAdsTest::SetUp();
    PrivacySettings::Reset();
    MainThreadExecutor::Init();
    engine::SceneObject::Create("Mediator")->AddComponent<MediatorDriver>();
    kidoz = KidozStandIn::Install();
    awesome = SuperAwesomeStandIn::Install();
    Settings().ads_enabled = true;
    Settings().interstitial_ads_enabled = true;
    Settings().rewarded_ads_enabled = true;
    // With these two delays a placement can be shown about a second after start-up, which is when
    // the tests below ask for the first one.
    Settings().first_ad_delay = -1;
    Settings().next_ad_delay = 0;
  }
  // The SDK holders and the privacy flags are static and outlive the fixture, so they are put back
  // here; otherwise an age flag set by one test would choose the keys of the next.
  void TearDown() override {
    engine::sdk::kidoz::KidozSdk::Reset();
    engine::sdk::superawesome::SuperAwesomeSdk::Reset();
    PrivacySettings::Reset();
    KitAdsTest::TearDown();
  }
  // Brings both networks up from nothing: register the wrappers, write the configuration, then
  // start the mediator. The flag goes to both networks and matters only over the age limit, where
  // a network without it is not started at all.
  void Configure(bool allow_no_comp) {
    KidozWrapper::RegisterAdService();
    SuperAwesomeWrapper::RegisterAdService();
    AppConfigAdNetwork k;
    k.ad_network_id = AdService::SERVICE_KIDOZ;
    k.title = "Kidoz";
    k.settings.enabled = true;
    k.settings.allow_no_comp = allow_no_comp;
    k.settings.key1 = "kid_dev";
    k.settings.key2 = "kid_token";
    // The second pair replaces key1 and key2 over the age limit, so Kidoz starts with "dev" and
    // "token" there and with "kid_dev" and "kid_token" for a child.
    k.settings.key1_no_comp = "dev";
    k.settings.key2_no_comp = "token";
    AppConfigAdNetwork s;
    s.ad_network_id = AdService::SERVICE_SUPER_AWESOME;
    s.title = "SuperAwesome";
    s.settings.enabled = true;
    s.settings.allow_no_comp = allow_no_comp;
    s.settings.key1 = "sa_kids";
    s.settings.key1_no_comp = "sa";
    // Assigned, not appended, so a test that calls Configure twice still has two networks and not
    // four.
    AppConfig::ad_networks = {k, s};
    const int K = AdService::SERVICE_KIDOZ, S = AdService::SERVICE_SUPER_AWESOME;
    // Each placement gets a single entry, so only one network can answer it and a show under the
    // wrong network cannot go unnoticed.
    Place("start", Entry(K, "kidoz_interstitial", "kidoz_interstitial_nc", AdData::TYPE_INTERSTITIAL));
    Place("between_scenes", Entry(S, "30471;30472", "30481;30482", AdData::TYPE_INTERSTITIAL));
    Place("watch_ad_button", Entry(K, "kidoz_rewarded", "kidoz_rewarded_nc", AdData::TYPE_VIDEO));
    Place("reward_coins", Entry(S, "30473", "30483", AdData::TYPE_VIDEO));
    AdServices::Init();
    // The configuration must be complete before it is announced as loaded. The second of frames
    // that follows is enough for both inits and the first loads.
    AppConfig::SetState(AppConfig::STATE_LOADED);
    StepSeconds(1);
  }
  void Place(const std::string& keyword, const AppConfigAd& ad) {
    AppConfigLocation location;
    location.keyword = keyword;
    location.ad = {ad};
    AppConfig::ads.push_back(location);
  }
  // Shows the placement and runs until the game is called back.
  std::optional<bool> ShowThrough(const std::string& keyword) {
    // Stays empty until the callback comes. The caller therefore gets nullopt both for a refused
    // show and for a callback that never came, and otherwise the completion flag itself.
    std::optional<bool> result;
    if (!AdServices::ShowAd(AdLocationKeyword(keyword), [&](bool done) { result = done; }))
      return std::nullopt;
    // The step limit turns a lost callback into a failed expectation instead of an endless loop.
    for (int i = 0; i < 5000 && !result; ++i) Step();
    return result;
  }

  std::shared_ptr<KidozStandIn> kidoz;
  std::shared_ptr<SuperAwesomeStandIn> awesome;
};

// Leaves the age flag as the reset set it, which gives the child keys. Passing false for
// allow_no_comp also shows that this setting does not hold a network back for a child.
TEST_F(ChildrenNetworksTest, EachServesAnInterstitialAndARewardedVideoForAChild) {
  Configure(/*allow_no_comp=*/false);
  ASSERT_EQ(AdServices::ad_services.size(), 2u);
  EXPECT_EQ(kidoz->LinesOf("init"), std::vector<std::string>{"Kidoz.init(\"kid_dev\", \"kid_token\")"});
  EXPECT_EQ(awesome->LinesOf("init"), std::vector<std::string>{"AwesomeAds.init(true)"});
  for (const char* keyword : {"start", "between_scenes", "watch_ad_button", "reward_coins"})
    EXPECT_TRUE(AdServices::CanShowAd(AdLocationKeyword(keyword))) << keyword;

  struct Row {
    const char* keyword;
    const char* played;  // the SDK's show call
  };
  // A null call marks the placement whose key lists two ids, where no single expected line can be
  // given.
  const Row rows[] = {
      {"start", "Kidoz.showInterstitial()"},
      {"between_scenes", nullptr},
      {"watch_ad_button", "Kidoz.showRewarded()"},
      {"reward_coins", "SAVideoAd.play(30473)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.keyword);
    StepSeconds(1);  // past the pause between forced placements
    // With both logs emptied, the play calls found below belong to this row alone.
    kidoz->ClearLog();
    awesome->ClearLog();
    EXPECT_EQ(ShowThrough(row.keyword), std::optional<bool>(true));
    // The callback must come after the ad has left the screen and the mediator is free again, or
    // the next row could not be shown.
    EXPECT_FALSE(FullScreenActivity::IsActive());
    EXPECT_EQ(AdServices::state(), AdServices::STATE_ENABLED);
    if (row.played) {
      // Collects the show calls of both SDKs in one list, so an extra call to the other network
      // fails the row as well.
      std::vector<std::string> plays = kidoz->LinesOf("showInterstitial");
      for (auto& l : kidoz->LinesOf("showRewarded")) plays.push_back(l);
      for (auto& l : awesome->LinesOf("play")) plays.push_back(l);
      EXPECT_EQ(plays, std::vector<std::string>{row.played});
    } else {
      // The key "30471;30472" allows either id, but one show may play only one of them.
      const auto plays = awesome->LinesOf("play");
      ASSERT_EQ(plays.size(), 1u);
      EXPECT_TRUE(plays[0] == "SAInterstitialAd.play(30471)" ||
                  plays[0] == "SAInterstitialAd.play(30472)")
          << plays[0];
    }
  }
  // The records load again after their shows.
  StepSeconds(2);
  EXPECT_TRUE(AdServices::CanShowAd(AdLocationKeyword("start")));
  EXPECT_TRUE(AdServices::CanShowAd(AdLocationKeyword("reward_coins")));
}

TEST_F(ChildrenNetworksTest, OverTheAgeLimitOnlyNetworksAllowingItStartWithTheirOtherKeys) {
  // Set before Configure, since the networks take their keys when they start.
  PrivacySettings::age_over_kids_protection_limit = true;
  for (bool allow : {false, true}) {
    SCOPED_TRACE(allow);
    // The second pass needs a mediator that has not started yet. The settings are written again
    // after the reset, so the pass does not depend on what the reset leaves in them.
    ResetAdsAndAnalytics();
    Settings().ads_enabled = true;
    Settings().interstitial_ads_enabled = true;
    Settings().rewarded_ads_enabled = true;
    Settings().first_ad_delay = -1;
    Settings().next_ad_delay = 0;
    kidoz->Reset();
    awesome->Reset();
    Configure(allow);
    // A network that is not allowed over the limit gets no SDK call, not even init, so its
    // placement has nothing to show.
    if (!allow) {
      EXPECT_TRUE(kidoz->Lines().empty());
      EXPECT_TRUE(awesome->Lines().empty());
      EXPECT_FALSE(AdServices::CanShowAd(AdLocationKeyword("start")));
      continue;
    }
    EXPECT_EQ(kidoz->LinesOf("init"), std::vector<std::string>{"Kidoz.init(\"dev\", \"token\")"});
    EXPECT_EQ(ShowThrough("reward_coins"), std::optional<bool>(true));
    // The entry's own key switches along with the network's: 30483 is played, not the child's
    // 30473.
    EXPECT_EQ(awesome->LinesOf("play"), std::vector<std::string>{"SAVideoAd.play(30483)"});
  }
}

}  // namespace
}  // namespace WimoWORKS::testing
