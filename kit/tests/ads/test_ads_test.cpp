/*
 * Drives the test ad network through the ad mediator, frame by frame, and checks its load timing,
 * overlay, panel position and place among other networks. A typical test creates a
 * TestAdsController, fills AppConfig::ads, starts the mediator, steps time and then shows an ad.
 * The mediator, the configuration and the controller hooks are static state, so the fixture sets
 * them up before a test and resets them afterwards. Configuration has to be in place before the
 * state becomes STATE_LOADED, and a frame has to pass after ShowAd before an overlay button can be
 * pressed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/screen.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/prefab.h"
#include "engine/scene/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_types.h"
#include "kit/ads/ad_services.h"
#include "kit/ads/networks/test_ads/test_ads_controller.h"
#include "kit/ads/networks/test_ads/test_ads_types.h"
#include "kit/ads/networks/test_ads/test_ads_wrapper.h"
#include "kit/foundation/app_config/app_config.h"
#include "kit/tests/support/kit_ads_fixture.h"
#include "kit/tests/support/scripted_ad_service.h"

namespace WimoWORKS::testing {
namespace {

// Ticks the mediator from the scene, so stepping frames in a test also advances the mediator's
// loads, shows and timers.
class MediatorDriver : public engine::Component {
 public:
  const char* TypeName() const override { return "MediatorDriver"; }
  void Update() override { AdServices::Update(); }
};

// Sets priority nowhere, so a test that depends on order assigns it on the returned entry.
AppConfigAd Ad(int network, const std::string& key, const std::string& type) {
  AppConfigAd ad;
  ad.ad_network_id = network;
  ad.key = key;
  ad.type = type;
  ad.enabled = true;
  return ad;
}

class TestAdsTest : public KitAdsTest {
 protected:
  void SetUp() override {
    KitAdsTest::SetUp();
    TestAdsController::Reset();
    // The component registry is shared by the whole process while SetUp runs per test, so the
    // static flag keeps the types from being registered twice.
    static bool registered = false;
    if (!registered) {
      engine::RegisterUiTypes(engine::ComponentRegistry::Instance());
      RegisterTestAdsTypes(engine::ComponentRegistry::Instance());
    }
    registered = true;
    // Kept so that TearDown can put the root back for tests outside this fixture.
    previous_root_ = engine::Resources::assetRoot();
    engine::Resources::SetAssetRoot(WIMO_DEMO_ASSETS);
    engine::SceneObject::Create("Mediator")->AddComponent<MediatorDriver>();
    Settings().ads_enabled = Settings().interstitial_ads_enabled = Settings().rewarded_ads_enabled = true;
    // Lets most tests show an ad as soon as it has loaded, about 0.6 s after the start. The test
    // of the shortened timers overwrites it with 90.
    Settings().first_ad_delay = -1;
    // The threshold behind the overlay cases: closing with NotCompleted after 1 s answers false,
    // after 11 s true.
    Settings().ad_reward_time = 10;
    AppConfig::ad_networks.push_back(TestAdsWrapper::GetAdnetworkParameters());
    // SetupTestAds needs a way to build the adapter itself, as its test registers no
    // TestAdsWrapper by hand.
    AdServices::test_ads_factory = [] { return AdService::Create<TestAdsWrapper>(); };
  }
  // The controller is reset on both sides of a test because hooks such as console_open are static
  // and would outlive the scene.
  void TearDown() override {
    TestAdsWrapper::Reset();
    KitAdsTest::TearDown();
    TestAdsController::Reset();
    engine::Resources::SetAssetRoot(previous_root_);
  }
  // Call it before the mediator starts: without a controller in the scene the adapter refuses to
  // initialise. Passing false leaves the template unset and skips the load check.
  TestAdsController* Controller(bool with_template = true) {
    auto* c = engine::SceneObject::Create("WimoWORKS")->AddComponent<TestAdsController>();
    std::string error;
    if (with_template)
      c->test_ad_template =
          engine::Resources::LoadAsset<engine::Prefab>("prefabs/ads/TestAdOverlay.prefab", &error);
    EXPECT_TRUE(!with_template || c->test_ad_template) << error;
    return c;
  }
  // The adapter registered as a start-up hook would, and the configuration read.
  std::shared_ptr<TestAdsWrapper> Start() {
    // The adapter must be queued before Init, and AppConfig::ads filled before the state change.
    // The two frames let the mediator take in the configuration.
    auto wrapper = AdService::Create<TestAdsWrapper>();
    AdServices::unintialized_ad_services.push_back(wrapper);
    AdServices::Init();
    AppConfig::SetState(AppConfig::STATE_LOADED);
    Step(2);
    return wrapper;
  }
  // Returns the first match, still owned by unique_ads, or null if the type is absent. Callers
  // dereference it directly, so they ask only for types they configured.
  AdData* UniqueAd(const std::string& type) {
    for (auto& ad : AdServices::unique_ads)
      if (ad->type == type) return ad.get();
    return nullptr;
  }
  // Invokes the click handler without any pointer input. The overlay must already be open; a
  // failed ASSERT here leaves only this helper, not the calling test.
  void Press(const std::string& button) {
    engine::SceneObject* b = engine::SceneObject::Find("TestAdOverlay(Clone)/Card/" + button);
    ASSERT_TRUE(b);
    b->GetComponent<engine::Button>()->onClick.Invoke();
  }
  std::string previous_root_;
};

// Three types load after half a second: still loading at 0.4 s, loaded at 0.6 s. The playable gets
// no answer and ends as empty once ten seconds have passed.
TEST_F(TestAdsTest, LoadsAnswerAfterHalfASecondAndOtherTypesTimeOut) {
  Controller();
  AppConfigLocation start{"start", 0, {Ad(100, "", "interstitial"), Ad(100, "", "video"),
                                       Ad(100, "", "panel"), Ad(100, "", "playable")}};
  AppConfig::ads = {start};
  Start();
  ASSERT_EQ(AdServices::state(), AdServices::STATE_ENABLED);
  StepSeconds(0.4f);
  for (const char* type : {"interstitial", "video", "panel", "playable"})
    EXPECT_EQ(UniqueAd(type)->state, AdData::STATE_LOADING) << type;
  StepSeconds(0.2f);
  for (const char* type : {"interstitial", "video", "panel"})
    EXPECT_EQ(UniqueAd(type)->state, AdData::STATE_LOADED) << type;
  AdData* playable = UniqueAd("playable");
  EXPECT_EQ(playable->state, AdData::STATE_LOADING);
  // 0.4 + 0.2 + 9.3 gives 9.9 s, just short of the limit; the next 0.2 s crosses it at 10.1 s.
  StepSeconds(9.3f);
  EXPECT_EQ(playable->state, AdData::STATE_LOADING);
  StepSeconds(0.2f);
  EXPECT_EQ(playable->state, AdData::STATE_EMPTY);
  EXPECT_EQ(playable->attempt, 1);
}

TEST_F(TestAdsTest, TheOverlayNamesThePlacementAndItsButtonsEndTheShow) {
  struct Case {
    const char* button;
    float seconds_open;
    bool completed;
  };
  // Completed answers true at any time. NotCompleted depends on the 10 s reward time: 1 s gives
  // false, 11 s gives true.
  const std::vector<Case> cases = {
      {"Completed", 1, true}, {"NotCompleted", 1, false},
      {"NotCompleted", 11, true}, {"Completed", 11, true}};
  auto* controller = Controller();
  AppConfig::ads = {AppConfigLocation{"between_scenes", 0, {Ad(100, "", "interstitial")}}};
  Start();
  StepSeconds(0.6f);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " after " + std::to_string(c.seconds_open) + " s");
    std::vector<bool> answers;
    ASSERT_TRUE(AdServices::ShowAd(AdLocation::KEYWORD_BETWEEN_SCENES,
                                   [&](bool done) { answers.push_back(done); }));
    EXPECT_FALSE(controller->testAdsReferences);
    Step();
    ASSERT_TRUE(controller->testAdsReferences) << "the overlay opens on the next frame";
    EXPECT_EQ(controller->testAdsReferences->textAdLocationName->text, "between_scenes");
    EXPECT_EQ(controller->testAdsReferences->textAdTypeName->text, "interstitial");
    StepSeconds(c.seconds_open, 0.25f);
    // Passing the reward time does not answer by itself; even after 11 s the callback waits for a
    // button.
    EXPECT_TRUE(answers.empty());
    Press(c.button);
    Step(2);
    // Comparing the whole vector also proves that the callback ran exactly once.
    EXPECT_EQ(answers, (std::vector<bool>{c.completed}));
    EXPECT_EQ(AdServices::state(), AdServices::STATE_ENABLED);
    EXPECT_FALSE(engine::SceneObject::Find("TestAdOverlay(Clone)"));
    StepSeconds(0.6f);  // the next one loads
  }
}

TEST_F(TestAdsTest, AShowWithoutAPlacementOpensAnUndefinedOverlayOnTheSixthFrame) {
  auto* controller = Controller();
  // This adapter is never handed to AdServices, so the mediator does not tick it and the test
  // calls Update itself.
  auto wrapper = AdService::Create<TestAdsWrapper>();
  wrapper->Init();
  // The empty weak_ptr means the ad has no placement, which makes the overlay show "undefined"
  // even for the type, although the ad says "video".
  auto ad = std::make_shared<AdData>(100, "", "", "video", std::weak_ptr<AdLocation>());
  ASSERT_TRUE(wrapper->ShowAd(ad));
  for (int frame = 1; frame <= 5; ++frame) {
    wrapper->Update();
    EXPECT_FALSE(controller->testAdsReferences) << frame;
  }
  wrapper->Update();
  ASSERT_TRUE(controller->testAdsReferences);
  EXPECT_EQ(controller->testAdsReferences->textAdLocationName->text, "undefined");
  EXPECT_EQ(controller->testAdsReferences->textAdTypeName->text, "undefined");
}

// The position is the screen size minus an offset of 95 by 120, scaled by multiplier. At 1280x720
// that is (1185, 600); at 2560x1440 the multiplier is 2 and the result (2370, 1200).
TEST_F(TestAdsTest, PanelsFollowTheScreenOnlyWhileTheConsoleIsOpen) {
  engine::Screen::SetResolution(1280, 720);
  auto* controller = Controller();
  AppConfig::ads = {AppConfigLocation{"start_panel", 0, {Ad(100, "", "panel")}}};
  Start();
  EXPECT_EQ(controller->position.x, 1280 - 95);
  EXPECT_EQ(controller->position.y, 720 - 120);
  StepSeconds(0.6f);
  ASSERT_TRUE(AdServices::ShowAd(AdLocation::KEYWORD_START_PANEL));
  EXPECT_TRUE(controller->showPanel);
  Step();
  EXPECT_EQ(AdServices::state(), AdServices::STATE_ENABLED) << "a panel show ends on the next frame";
  // Changed while no console_open hook is set, so the next frame must keep the old position.
  engine::Screen::SetResolution(2560, 1440);
  Step();
  EXPECT_EQ(controller->position.x, 1280 - 95) << "console closed";
  bool open = true;
  TestAdsController::console_open = [&] { return open; };
  Step();
  EXPECT_EQ(controller->multiplier, 2);
  EXPECT_EQ(controller->position.x, 2560 - 190);
  EXPECT_EQ(controller->position.y, 1440 - 240);
  AdServices::HidePanelAd(false);
  EXPECT_FALSE(controller->showPanel);
  // The resolution is static state, so it is changed from the test's large size before the next
  // test.
  engine::Screen::SetResolution(1024, 768);
}

TEST_F(TestAdsTest, WithoutAControllerTheNetworkDoesNotStart) {
  AppConfig::ads = {AppConfigLocation{"start", 0, {Ad(100, "", "interstitial")}}};
  Start();
  EXPECT_TRUE(logs().Contains(
      "Failed to add ad service ID: Test Ads with error: TestAdsController is missing from the scene"));
  EXPECT_EQ(AdServices::state(), AdServices::STATE_DISABLED);
  // Switching to test ads by hand fails the same way: nothing is added and the attempt is logged.
  AdServices::SetupTestAds();
  EXPECT_TRUE(AdServices::ad_services.empty());
  EXPECT_TRUE(logs().Contains("AdServices.SetupTestAds"));
}

TEST_F(TestAdsTest, SetupTestAdsMovesOneAdOfEachTypeToTheTestNetwork) {
  Controller();
  auto real = AdService::Create<ScriptedAdService>(7);
  // The real network never finishes a load, so an ad that can be shown must come from the test
  // network.
  real->default_answer.load = ScriptedAnswer::Load::Never;
  AdServices::unintialized_ad_services.push_back(real);
  AppConfigAdNetwork seven;
  seven.ad_network_id = 7;
  seven.title = "Seven";
  seven.settings.enabled = true;
  // Replaces the list, dropping the test network's entry that SetUp added, so the test network can
  // arrive only through SetupTestAds.
  AppConfig::ad_networks = {seven};
  AppConfig::ads = {AppConfigLocation{"start", 0, {Ad(7, "a", "interstitial"), Ad(7, "v", "video")}},
                    AppConfigLocation{"between_scenes", 0, {Ad(7, "b", "interstitial")}}};
  AdServices::Init();
  AppConfig::SetState(AppConfig::STATE_LOADED);
  Step(2);
  // One entry per ad in a placement: two for "start" and one for "between_scenes".
  ASSERT_EQ(AdServices::ad_locations.size(), 3u);
  AdServices::SetupTestAds();
  ASSERT_EQ(AdServices::ad_services.size(), 2u);
  EXPECT_EQ(AdServices::ad_services[1]->title, "Test ads");
  EXPECT_EQ(AdServices::ad_locations.size(), 6u) << "appended";
  // One ad per type remains: "a" for interstitial and "v" for video, while "b" is passed over as a
  // second interstitial.
  ASSERT_EQ(AdServices::unique_ads.size(), 2u);
  for (const auto& ad : AdServices::unique_ads)
    EXPECT_EQ(ad->ad_service, AdServices::ad_services[1].get()) << ad->key;
  EXPECT_EQ(AdServices::unique_ads[0]->key, "a");
  EXPECT_EQ(AdServices::unique_ads[1]->key, "v");
  EXPECT_EQ(real->ads.size(), 5u) << "its own three ads and the two test ones";
  StepSeconds(0.6f);
  ASSERT_TRUE(AdServices::ShowAd(AdLocation::KEYWORD_START));
  EXPECT_EQ(AdServices::active_service, AdServices::ad_services[1]);
}

TEST_F(TestAdsTest, ARunWithTestAdsShortensTheTimersAndPutsTheTestNetworkFirst) {
  Controller();
  auto real = AdService::Create<ScriptedAdService>(7);
  AdServices::unintialized_ad_services.push_back(real);
  AppConfigAdNetwork seven;
  seven.ad_network_id = 7;
  seven.title = "Seven";
  seven.settings.enabled = true;
  AppConfig::ad_networks.push_back(seven);
  // Configured behind the real entry, 10 against 1, yet the test network is expected to be the one
  // shown.
  AppConfigAd test_entry = Ad(100, "t", "interstitial");
  test_entry.priority = 10;
  AppConfigAd real_entry = Ad(7, "r", "interstitial");
  real_entry.priority = 1;
  AppConfig::ads = {AppConfigLocation{"between_scenes", 0, {real_entry, test_entry}}};
  Settings().first_ad_delay = 90;
  Settings().next_ad_delay = 120;
  // Takes the place of queuing the adapter by hand, so it has to come before Init.
  TestAdsWrapper::RegisterForThisRun();
  AdServices::Init();
  AppConfig::SetState(AppConfig::STATE_LOADED);
  Step();
  ASSERT_EQ(AdServices::state(), AdServices::STATE_ENABLED);
  EXPECT_EQ(AdServices::next_ad_delay, 1);
  // The configured 90 s start delay becomes 5 s. The lower bound of 4.9 holds because just one
  // frame has run.
  EXPECT_LE(AdServices::forced_ads_timeout, 5);
  EXPECT_GT(AdServices::forced_ads_timeout, 4.9);
  ASSERT_EQ(AdServices::ad_locations.size(), 2u);
  EXPECT_EQ(AdServices::ad_locations[0]->priority, 1);
  EXPECT_EQ(AdServices::ad_locations[1]->priority, 0);
  // Outlasts the 5 s start delay and also gives the test ad its half second to load.
  StepSeconds(5.1f);
  ASSERT_TRUE(AdServices::ShowAd(AdLocation::KEYWORD_BETWEEN_SCENES));
  EXPECT_EQ(AdServices::active_service->service_id, 100);
  Step();
  Press("Completed");
  Step(2);
  EXPECT_EQ(AdServices::state(), AdServices::STATE_ENABLED);
  EXPECT_LE(AdServices::forced_ads_timeout, 1) << "a show's end does not restart the start delay";
}

}  // namespace
}  // namespace WimoWORKS::testing
