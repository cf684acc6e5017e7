// The title scene: its buttons, the configuration-dependent ones (also with
// the configuration served by a real local server), start and privacy.

#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "engine/core/screen.h"
#include "engine/net/publisher_hosts.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/standins/in_app_browser/in_app_browser_stand_in.h"
#include "engine/testing/local_server.h"
#include "game/templates/template0.h"
#include "game/tests/support/flow_fixture.h"
#include "game/tests/support/panel_ads_fixture.h"
#include "kit/foundation/app_config/app_config.h"
#include "kit/foundation/file/file_wrapper.h"

namespace {

using engine::SceneObject;
using engine::standins::InAppBrowserStandIn;
using game::PlayObj;
using game::Template;
using game::Template0;
using WimoWORKS::AppConfig;

// This is a fragment of a JSON object list, not a whole one. It ends with a comma because it is
// spliced in as extra_objects, and a replacement passed to Build needs the same ending.
const char* kButtons = R"(
  {"name": "btn_start", "transform": {"position": [0, -2, 0]}, "components": [
    {"type": "SpriteRenderer", "fields": {"sprite": "resources/white.png"}}, {"type": "PlayObj"}]},
  {"name": "btn_privacy", "transform": {"position": [-4, -3, 0], "scale": [0.5, 0.5, 1]},
   "components": [{"type": "SpriteRenderer", "fields": {"sprite": "resources/white.png"}},
                  {"type": "PlayObj"}]},
  {"name": "btn_rate_us", "transform": {"position": [4, -3, 0], "scale": [0.5, 0.5, 1]},
   "components": [{"type": "SpriteRenderer", "fields": {"sprite": "resources/white.png"}},
                  {"type": "PlayObj"}]},
  {"name": "btn_about", "components": [{"type": "PlayObj"}]},)";

class TitleTest : public game::testing::FlowTest {
 protected:
  // Does nothing on purpose: no game is set up until the test calls Build with its own buttons and
  // screen size. Each test must therefore call Build before StartIn.
  void SetUp() override {}
  // The test game whose title is a Template0 with `buttons`, on a screen of
  // the given size (16:9 by default, so right alignment moves).
  void Build(const std::string& buttons = kButtons, int w = 192, int h = 108) {
    auto scenes = game::testing::DefaultScenes();
    // Entry 1 of the default scenes has to be the title, since only that entry gets the Template0
    // type and the buttons.
    scenes[1].type = "Template0";
    scenes[1].extra_objects = buttons;
    SetUpGame(scenes);
    engine::Screen::SetResolution(w, h);
  }
  void TearDown() override {
    engine::standins::FullScreenActivity::Reset();
    WimoWORKS::testing::ResetAdsAndAnalytics();
    FlowTest::TearDown();
  }
  // Null when no template is active or the active one is not a Template0, so call it only once the
  // title has started.
  Template0* Title() { return dynamic_cast<Template0*>(Template::activeInstance.get()); }
  static SceneObject* AnyNamed(const std::string& name) {
    for (SceneObject* o : SceneObject::All(true))
      if (o->name() == name) return o;
    return nullptr;
  }
  // False for an object that does not exist as well as for an inactive one, so an expected false
  // does not prove that the button was built.
  static bool Shown(const char* name) {
    SceneObject* o = AnyNamed(name);
    return o && o->activeSelf();
  }
  // Counts messages that contain the fragment, not occurrences: each comparison adds 0 or 1, even
  // if one message holds the fragment twice.
  int LogCount(const std::string& fragment) {
    int n = 0;
    for (const std::string& m : logs().Messages()) n += m.find(fragment) != std::string::npos;
    return n;
  }
};

// Builds the game once and restarts the title for each row, so every row sees the buttons decided
// afresh from the settings in force at that start.
TEST_F(TitleTest, TheConfigurationDecidesRateUsAndPrivacyOnce) {
  struct Case {
    const char* name;
    bool settings;
    int rate_us;
    bool privacy;
    bool rate_shown, privacy_shown;
  };
  // Without settings both buttons keep their default: rate hidden, privacy shown. With settings
  // only rate 1 shows the rate button; 0 and 2 both hide it.
  const Case cases[] = {
      {"no configuration", false, 0, false, false, true},
      {"rate 0, privacy", true, 0, true, false, true},
      {"rate 1, no privacy", true, 1, false, true, false},
      {"rate 2, privacy", true, 2, true, false, true},
  };
  Build();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the previous row's settings, so that the first row really has none and the others
    // start from a fresh object.
    AppConfig::settings.reset();
    if (c.settings) {
      AppConfig::settings.emplace();
      AppConfig::settings->show_rate_us = c.rate_us;
      AppConfig::settings->show_privacy_policy = c.privacy;
    }
    StartIn("Title");
    Step();
    EXPECT_EQ(Shown("btn_rate_us"), c.rate_shown);
    EXPECT_EQ(Shown("btn_privacy"), c.privacy_shown);
    // The flag follows whether settings exist, not what they say: rate 0 sets it just as rate 1
    // does.
    EXPECT_EQ(Title()->m_promoContentInitialized, c.settings);
    // The button is authored without any inactive flag, yet it is expected to be hidden in every
    // row, with or without settings.
    EXPECT_FALSE(Shown("btn_about"));
    EXPECT_TRUE(Shown("btn_start"));
  }
}

TEST_F(TitleTest, RateUsGoesToTheRightEdgeOfAWideScreen) {
  Build();
  AppConfig::settings.emplace();
  AppConfig::settings->show_rate_us = 1;
  StartIn("Title");
  Step(2);
  auto* rate = AnyNamed("btn_rate_us")->GetComponent<PlayObj>();
  // border_x 170.67 design units at ratio 0.140625: 24 px, 1.7067 units.
  EXPECT_EQ(rate->alignment, game::ObjectAlignment::ALIGN_RIGHT);
  // At 192x108 the width is 192 / 0.140625 = 1365.33 design units; taking 170.67 off each side
  // leaves 1024. The authored x of 4 thus becomes 5.7067. The object's own position and its
  // transform must both have moved.
  EXPECT_NEAR(rate->position().x, 4 + 1.70667f, 1e-3f);
  EXPECT_NEAR(rate->transform()->position().x, 4 + 1.70667f, 1e-3f);
}

TEST_F(TitleTest, StartLeavesOnlyInStateZeroAndHidesThePanel) {
  Build();
  StartIn("Title");
  // The helper advances the game through the callback and returns the network, whose recorded
  // calls show when the panel was hidden.
  auto network = game::testing::StartPanelAds([this](float s) { StepSeconds(s); });
  Template0* t = Title();
  ASSERT_TRUE(t->btnStart);
  // kButtons authors no collider for the start button, so this one must have been added at run
  // time.
  EXPECT_NE(t->btnStart->GetComponent<engine::CircleCollider2D>(), nullptr);
  t->state = Template::STAT_PAUSED;
  // A click while paused must have no effect at all: the state stays and no hide call reaches the
  // network.
  t->btnStart->onClick();
  EXPECT_EQ(t->state, Template::STAT_PAUSED);
  EXPECT_TRUE(network->Calls("HidePanelAd").empty());
  t->state = Template::STAT_ENABLED;
  t->btnStart->onClick();
  EXPECT_EQ(t->state, Template::STAT_TIMEOUT);
  // The first click has already moved the state to STAT_TIMEOUT, so this second one must be
  // ignored. The single recorded hide call below proves it.
  t->btnStart->onClick();
  EXPECT_EQ(network->Calls("HidePanelAd"), std::vector<std::string>{"HidePanelAd true"});
  EXPECT_TRUE(StepUntilScene("MapA"));
  EXPECT_EQ(Placements().front(), "start");
}

TEST_F(TitleTest, PrivacyOpensThePolicyInTheBrowserOnlyInStateZero) {
  Build();
  InAppBrowserStandIn::Register();
  StartIn("Title");
  Template0* t = Title();
  ASSERT_TRUE(t->btnPrivacyPolicy);
  // rfind with position 0 matches only at the start of a line, so a line that merely mentions
  // openURL( further on is not counted.
  auto opened = [] {
    int n = 0;
    for (const std::string& l : InAppBrowserStandIn::CallLines()) n += l.rfind("openURL(", 0) == 0;
    return n;
  };
  t->btnPrivacyPolicy->onClick();
  EXPECT_EQ(opened(), 1);
  EXPECT_TRUE(InAppBrowserStandIn::IsPageOpen());
  InAppBrowserStandIn::UserClosesBrowser();
  Step();
  // Ending the title takes it out of the state that accepts clicks. The count is a running total,
  // so staying at 1 means that the second click opened nothing.
  t->PlayEndAnimationsAndSounds();
  t->btnPrivacyPolicy->onClick();
  EXPECT_EQ(opened(), 1);
}

TEST_F(TitleTest, MissingStartOrPrivacyButtonsAreLoggedOnce) {
  Build(R"({"name": "btn_rate_us", "components": [{"type": "PlayObj"}]},)");
  StartIn("Title");
  // Several frames are run so that a message repeated every frame would push the counts above 1.
  Step(3);
  EXPECT_EQ(LogCount("Template0: the title scene has no play object \"btn_start\""), 1);
  EXPECT_EQ(LogCount("Template0: the title scene has no play object \"btn_privacy\""), 1);
  EXPECT_EQ(Title()->state, Template::STAT_ENABLED);
}

// Runs the configuration's frame step, as the kit's entry object does.
class ConfigTicker : public engine::Component {
 public:
  // Negative so that the configuration is applied before the title updates in the same frame; the
  // same-frame check in the next test depends on this order.
  static constexpr int kExecutionOrder = -100;
  void Update() override { AppConfig::Update(); }
  const char* TypeName() const override { return "ConfigTicker"; }
};

TEST_F(TitleTest, AServedConfigurationSetsTheButtonsInTheFrameItIsApplied) {
  using engine::testing::ScriptedResponse;
  engine::testing::LocalServer server;
  // Rate 1 without privacy is the reverse of the authored state, so both buttons have to change
  // when it arrives.
  const std::string config = R"({"info":{"bundle_id":"com.wimo.demo","country":"DE"},)"
                             R"("settings":{"show_rate_us":1,"show_privacy_policy":false}})";
  // The reply waits until the test lets it go, so the title shows first.
  std::promise<void> release;
  // The handler captures the future by copy, which a plain std::future does not allow.
  std::shared_future<void> released = release.get_future().share();
  server.SetPrefixHandler("GET", "/app_config",
                          [config, released](const engine::testing::RecordedRequest&) {
                            // The wait is bounded, so a test that stops before the release cannot
                            // hold the server's handler forever. The reply is sent either way.
                            released.wait_for(std::chrono::seconds(10));
                            return ScriptedResponse::Text(200, config, "application/json");
                          });
  Build();
  StartIn("Title");
  // The hosts must point to the local server before Init starts the request.
  engine::PublisherHosts::Set(engine::PublisherHosts::Local(server.base()));
  for (const char* name : {"FileWrapper", "ConfigTicker"}) {
    SceneObject* o = SceneObject::Create(name);
    if (std::string(name) == "FileWrapper")
      o->AddComponent<WimoWORKS::FileWrapper>();
    else
      o->AddComponent<ConfigTicker>();
  }
  AppConfig::Init();
  Step(3);
  // Before it arrives: the authored state.
  EXPECT_FALSE(Shown("btn_rate_us"));
  EXPECT_TRUE(Shown("btn_privacy"));
  EXPECT_FALSE(Title()->m_promoContentInitialized);
  release.set_value();
  ASSERT_TRUE(AppConfig::config_loader.Wait(10));
  // The configuration step runs ahead of the scene (as the kit's entry
  // object does), so the buttons change in the frame that applies it.
  for (int i = 0; i < 5 && !AppConfig::settings; ++i) {
    // The loader may be done before the settings are applied, so a few frames are allowed. As long
    // as there are no settings, the title must not have decided yet.
    EXPECT_FALSE(Title()->m_promoContentInitialized);
    Step();
  }
  ASSERT_TRUE(AppConfig::settings);
  EXPECT_TRUE(Title()->m_promoContentInitialized);
  EXPECT_TRUE(Shown("btn_rate_us"));
  EXPECT_FALSE(Shown("btn_privacy"));
  auto* rate = AnyNamed("btn_rate_us")->GetComponent<PlayObj>();
  EXPECT_NEAR(rate->position().x, 4 + 1.70667f, 1e-3f);
  // A later configuration changes nothing.
  AppConfig::settings->show_rate_us = 0;
  // Both values are now the opposite of the served ones. The title has already made its one
  // decision, so three more frames must leave the buttons alone.
  AppConfig::settings->show_privacy_policy = true;
  Step(3);
  EXPECT_TRUE(Shown("btn_rate_us"));
  EXPECT_FALSE(Shown("btn_privacy"));
  server.Stop();
}

}  // namespace
