// The map scene: its clamp, dragging and easing, the scroll routine, the
// arrows, a map that does not scroll, and its panel ads.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture2d.h"
#include "engine/render_hooks/render_hooks.h"
#include "engine/testing/test_world.h"
#include "game/objects/main_menu_arrow.h"
#include "game/templates/template25.h"
#include "game/tests/support/flow_fixture.h"
#include "game/tests/support/panel_ads_fixture.h"

namespace {

using engine::SceneObject;
using engine::Vector3;
using game::MainMenuArrow;
using game::Template;
using game::Template25;

std::shared_ptr<engine::Sprite> WhiteSprite(int width_px, int height_px) {
  auto t = engine::Texture2D::Create(width_px, height_px);
  for (int y = 0; y < height_px; ++y)
    for (int x = 0; x < width_px; ++x) t->SetPixel(x, y, engine::Color(1, 1, 1, 1));
  return engine::Sprite::Create(t);
}

// A map built in code: the camera with the template and a "bg" of the given
// width in world units (a 100-px sprite scaled), without a game manager.
class MapTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The pointer meets the world through the map's camera.
    engine::RenderHooks::Install();
  }
  void TearDown() override {
    engine::RenderHooks::Uninstall();
    Template::activeInstance.reset();
    EngineTest::TearDown();
  }
  Template25* Map(float bg_width, int screen_w, int screen_h, bool scrollable = true) {
    engine::Screen::SetResolution(screen_w, screen_h);
    SceneObject* cam = SceneObject::Create("camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>()->orthographicSize = 3.84f;
    auto* map = cam->AddComponent<Template25>();
    map->scrollable = scrollable;
    SceneObject* bg = SceneObject::Create("bg");
    bg->transform()->SetLocalScale({bg_width, 1, 1});
    bg->AddComponent<engine::SpriteRenderer>()->sprite = WhiteSprite(100, 100);
    return map;
  }
  // Destroys every root object (children go with them).
  void Clear() {
    std::vector<SceneObject*> roots;
    for (SceneObject* o : SceneObject::All(true))
      if (!o->transform()->parent()) roots.push_back(o);
    for (SceneObject* o : roots) engine::DestroyImmediate(o);
    Step();
  }
  int LogCount(const std::string& fragment) {
    int n = 0;
    for (const std::string& m : logs().Messages()) n += m.find(fragment) != std::string::npos;
    return n;
  }
  static float CamX(Template25* map) { return map->transform()->position().x; }
  static void SetCamX(Template25* map, float x) { map->transform()->SetPosition({x, 0, -10}); }
  // A screen point `units` to the right of the view's centre.
  static engine::Vector2 At(float units) {
    engine::Camera* cam = engine::Camera::main();
    const Vector3 c = cam->transform()->position();
    const Vector3 p = cam->WorldToScreenPoint({c.x + units, 0, 0});
    return {p.x, p.y};
  }
};

TEST_F(MapTest, ClampIsHalfTheBackgroundLessHalfTheViewAndNeverNegative) {
  struct Case {
    float bg;
    int w, h;
    float clamp;
  };
  // Half the view: 6.8267 units at 16:9, 5.12 at 4:3 (orthographic size 3.84).
  const Case cases[] = {
      {27.32f, 1920, 1080, 6.8333f},
      {27.32f, 1024, 768, 8.54f},
      {13.6533f, 1920, 1080, 0},
      {10.24f, 1024, 768, 0},
      {10.24f, 1920, 1080, 0},  // 4:3 art on a wide screen stays centred
      {8, 1024, 768, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bg) + " at " + std::to_string(c.w) + "x" + std::to_string(c.h));
    Template25* map = Map(c.bg, c.w, c.h);
    Step();
    EXPECT_NEAR(map->clamp, c.clamp, 2e-3f);
    // Started 2 units to the left, then clamped.
    EXPECT_NEAR(CamX(map), std::max(-2.0f, -map->clamp), 1e-4f);
    Clear();
  }
}

TEST_F(MapTest, ADragFollowsTheFingerAndAReleaseNearAnEndEasesInwards) {
  struct Case {
    const char* name;
    float bg;     // 27.32 gives a clamp of 6.8333 at 16:9; 13.6533 gives 0
    float start;  // camera x before the press
    float press;  // pointer, units right of the view's centre
    float release;
    float after_release;  // camera x once released
    float settled;        // camera x once any ease has ended (within 0.1)
  };
  const Case cases[] = {
      {"tap", 27.32f, 0, 1, 1, 0, 0},
      {"inside the dead zone", 27.32f, 0, 0, 0.03f, -0.03f, -0.03f},
      {"middle", 27.32f, 0, 0, 2, -2, -2},
      {"within a unit of the left end", 27.32f, -6, 0, 0.5f, -6.48125f, -5.25f},
      {"within a unit of the right end", 27.32f, 6, 0, -0.5f, 6.48125f, 5.25f},
      {"past the right end", 27.32f, 6, 0, -3, 6.8333f, 5.25f},
      {"clamp 0", 13.6533f, 0, 0, 1, 0, 0.75f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Template25* map = Map(c.bg, 192, 108);
    Step();
    SetCamX(map, c.start);
    engine::Input::FeedMouseButton(0, true, At(c.press));
    Step();
    EXPECT_TRUE(map->dragging);
    EXPECT_NEAR(CamX(map), c.start, 1e-4f) << "a press alone moves nothing";
    engine::Input::FeedMouseButton(0, false, At(c.release));
    Step();
    EXPECT_FALSE(map->dragging);
    EXPECT_NEAR(CamX(map), c.after_release, 2e-3f);
    StepSeconds(4);
    if (c.settled == c.after_release)
      EXPECT_NEAR(CamX(map), c.settled, 2e-3f);
    else
      EXPECT_NEAR(CamX(map), c.settled, 0.1f + 1e-4f);
    Clear();
  }
}

TEST_F(MapTest, ScrollToEasesEachFrameAndEndsNearItsTargetOnADragOrOnCompletion) {
  Template25* map = Map(60, 192, 108);
  Step();
  ASSERT_NEAR(CamX(map), -2, 1e-5f);
  const float dt = engine::testing::TestWorld::kDt;
  map->StartRoutine(map->ScrollTo(0));
  // The first step runs at once: x += dt * (0 - x) * 1.5.
  float x = -2 + dt * 2 * 1.5f;
  EXPECT_NEAR(CamX(map), x, 1e-5f);
  Step();
  x += dt * (0 - x) * 1.5f;
  EXPECT_NEAR(CamX(map), x, 1e-5f);
  // It stops once within 0.1 of 0 (119 steps from -2) and stays there.
  Step(200);
  const float ended = CamX(map);
  EXPECT_GE(ended, -0.1f);
  EXPECT_LT(ended, -0.09f);
  Step(10);
  EXPECT_EQ(CamX(map), ended);

  // Two at once: each takes its own step every frame, in start order.
  SetCamX(map, 1);
  map->StartRoutine(map->ScrollTo(3));
  map->StartRoutine(map->ScrollTo(-3));
  x = 1;
  for (int frame = 0; frame < 30; ++frame) {
    x += dt * (3 - x) * 1.5f;
    x += dt * (-3 - x) * 1.5f;
    if (frame > 0) Step();
  }
  EXPECT_NEAR(CamX(map), x, 1e-4f);

  // A drag ends every routine; so does completion.
  SetCamX(map, 0);
  map->StartRoutine(map->ScrollTo(5));
  map->dragging = true;
  Step();
  const float held = CamX(map);
  map->dragging = false;
  Step(5);
  EXPECT_EQ(CamX(map), held);
  map->StartRoutine(map->ScrollTo(-5));
  map->state = Template::STAT_COMPLETED;
  const float at_completion = CamX(map);
  Step(5);
  EXPECT_EQ(CamX(map), at_completion);
}

TEST_F(MapTest, AMapWithoutABackgroundLogsAndStaysPut) {
  engine::Screen::SetResolution(192, 108);
  SceneObject* cam = SceneObject::Create("camera");
  cam->tag = "MainCamera";
  cam->AddComponent<engine::Camera>()->orthographicSize = 3.84f;
  auto* map = cam->AddComponent<Template25>();
  Step();
  EXPECT_EQ(map->clamp, 0);
  EXPECT_EQ(CamX(map), 0);
  EXPECT_EQ(LogCount("Template25: the map has no \"bg\""), 1);
}

// ---------------------------------------------------------------- arrows

class ArrowTest : public MapTest {
 protected:
  MainMenuArrow* Arrow(const char* name, float x, float x_scale) {
    SceneObject* o = SceneObject::Create(name);
    o->transform()->SetPosition({x, 1.5f, 0});
    o->transform()->SetLocalScale({x_scale, 1, 1});
    o->AddComponent<engine::SpriteRenderer>()->sprite = WhiteSprite(200, 100);
    return o->AddComponent<MainMenuArrow>();
  }
};

TEST_F(ArrowTest, ArrowsGoToTheirScreenEdgesUnderTheCamera) {
  struct Case {
    int w, h;
    float half_view;
  };
  for (const Case& c : {Case{1920, 1080, 6.82667f}, Case{1024, 768, 5.12f}}) {
    SCOPED_TRACE(std::to_string(c.w));
    Template25* map = Map(60, c.w, c.h);
    MainMenuArrow* left = Arrow("arrow_left", -3, 1);
    MainMenuArrow* right = Arrow("arrow_right", 3, -1);  // mirrored
    Step();
    const float cam = CamX(map);
    ASSERT_NEAR(cam, -2, 1e-5f);
    EXPECT_TRUE(left->leftButton);
    EXPECT_FALSE(right->leftButton);
    // Edge + x scale * 200 px / 400 * 0.9; y 0.
    EXPECT_NEAR(left->transform()->position().x, cam - c.half_view + 0.45f, 1e-3f);
    EXPECT_NEAR(right->transform()->position().x, cam + c.half_view - 0.45f, 1e-3f);
    EXPECT_EQ(left->transform()->position().y, 0);
    EXPECT_EQ(left->transform()->parent(), map->transform());
    EXPECT_EQ(right->transform()->parent(), map->transform());
    Clear();
  }
}

TEST_F(ArrowTest, HoldingAnArrowScrollsAtTwentyUnitsASecondWithinTheClamp) {
  Template25* map = Map(60, 192, 108);  // clamp 23.17
  MainMenuArrow* left = Arrow("arrow_left", -3, 1);
  MainMenuArrow* right = Arrow("arrow_right", 3, -1);
  SceneObject* ext = SceneObject::Create("arrow_right_ext", right->transform());
  ext->transform()->SetLocalPosition({0, -1.2f, 0});
  ext->AddComponent<engine::SpriteRenderer>()->sprite = WhiteSprite(100, 100);
  ext->AddComponent<MainMenuArrow>()->isBtnExtension = true;
  Step();
  auto screen_of = [](engine::Transform* t) {
    const Vector3 p = engine::Camera::main()->WorldToScreenPoint(t->position());
    return engine::Vector2(p.x, p.y);
  };

  const float start = CamX(map);
  engine::Input::FeedMouseButton(0, true, screen_of(left->transform()));
  Step();
  EXPECT_TRUE(left->moving);
  Step(15);  // 16 frames held
  EXPECT_NEAR(CamX(map), start - 20 * 16 * engine::testing::TestWorld::kDt, 1e-3f);
  engine::Input::FeedMouseButton(0, false, screen_of(left->transform()));
  Step();
  EXPECT_FALSE(left->moving);
  const float released = CamX(map);
  Step(5);
  EXPECT_EQ(CamX(map), released);

  // Held long enough, the camera stops at the end.
  engine::Input::FeedMouseButton(0, true, screen_of(left->transform()));
  StepSeconds(2);
  EXPECT_NEAR(CamX(map), -map->clamp, 1e-4f);
  engine::Input::FeedMouseButton(0, false, screen_of(left->transform()));
  Step();

  // The extension scrolls its parent's way (right).
  const float before = CamX(map);
  engine::Input::FeedMouseButton(0, true, screen_of(ext->transform()));
  Step(10);
  EXPECT_FALSE(ext->GetComponent<MainMenuArrow>()->leftButton);
  EXPECT_GT(CamX(map), before + 2);
  engine::Input::FeedMouseButton(0, false, screen_of(ext->transform()));
  Step();
}

// ---------------------------------------------------------------- in the game

// The test game with a map of its own: a "bg" 20 units wide, a button and an
// arrow, scrollable or not; the panel ads come from a scripted network.
class MapSceneTest : public game::testing::FlowTest {
 protected:
  void SetUp() override {}
  void Build(bool scrollable) {
    engine::RenderHooks::Install();
    auto scenes = game::testing::DefaultScenes();
    for (int i : {2, 5}) {
      scenes[i].extra_objects = R"({"name": "bg", "transform": {"scale": [20, 1, 1]},
          "components": [{"type": "SpriteRenderer", "fields": {"sprite": "resources/white.png"}}]},
        {"name": "btn_info", "transform": {"position": [3, 3, 0], "scale": [0.5, 0.5, 1]},
          "components": [{"type": "SpriteRenderer", "fields": {"sprite": "resources/white.png"}},
                         {"type": "PlayObj"}]},
        {"name": "arrow_left", "transform": {"position": [-3, 0, 0]},
          "components": [{"type": "SpriteRenderer", "fields": {"sprite": "resources/white.png"}},
                         {"type": "MainMenuArrow"}]},)";
    }
    SetUpGame(scenes);
    // The map's authoring value goes into its template's fields.
    if (!scrollable) {
      for (const char* name : {"MapA", "MapB"}) {
        const std::string path = root_ + "/scenes/" + name + ".json";
        std::string json = engine::files::ReadFile(path).value_or("");
        const std::string key = R"("transition": true)";
        json.replace(json.find(key), key.size(), R"("transition": true, "scrollable": false)");
        engine::files::WriteFileAtomic(path, json, nullptr);
      }
      ASSERT_TRUE(engine::SceneManager::LoadBuildList(root_));
    }
    network_ = game::testing::StartPanelAds([this](float s) { StepSeconds(s); });
  }
  void TearDown() override {
    engine::standins::FullScreenActivity::Reset();
    WimoWORKS::testing::ResetAdsAndAnalytics();
    FlowTest::TearDown();
  }
  // From the title through the game manager, until the map has faded in.
  // Leaves the active scene through a scene link, until `map` has faded in
  // and eased to its start.
  Template25* Enter(const std::string& map) {
    game::GameManager::TryLoadSceneViaTemplate(map);
    if (!StepUntilScene(map)) return nullptr;
    StepSeconds(3.5f);
    return dynamic_cast<Template25*>(Template::activeInstance.get());
  }
  static float CamX(Template25* map) { return map->transform()->position().x; }
  static SceneObject* AnyNamed(const std::string& name) {
    for (SceneObject* o : SceneObject::All(true))
      if (o->name() == name) return o;
    return nullptr;
  }
  std::shared_ptr<game::testing::PanelNetwork> network_;
};

TEST_F(MapSceneTest, TheFirstMapAsksForTheMainPanelALaterOneForTheMapPanelHiddenOnceDone) {
  Build(true);
  StartIn("Title");
  Template25* a = Enter("MapA");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(network_->Calls("ShowAd"), std::vector<std::string>{"ShowAd main_map_panel"});
  EXPECT_NEAR(CamX(a), 0, 0.1f + 1e-4f) << "eased in from -2 after the fade";
  EXPECT_TRUE(network_->Calls("HidePanelAd").empty());

  Template25* b = Enter("MapB");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(network_->Calls("ShowAd"),
            (std::vector<std::string>{"ShowAd main_map_panel", "ShowAd map_panel"}));
  // Leaving MapA (completed) hid the panel once.
  EXPECT_EQ(network_->Calls("HidePanelAd"), std::vector<std::string>{"HidePanelAd true"});

  b->PlayEndAnimationsAndSounds();
  Step(5);
  EXPECT_EQ(b->state, Template::STAT_COMPLETED);
  EXPECT_EQ(network_->Calls("HidePanelAd").size(), 2u);
}

TEST_F(MapSceneTest, AMapThatDoesNotScrollStandsStillHidesItsArrowsAndStillAsksForItsPanel) {
  Build(false);
  StartIn("Title");
  Template25* a = Enter("MapA");
  ASSERT_NE(a, nullptr);
  EXPECT_FALSE(a->scrollable);
  EXPECT_EQ(CamX(a), 0);
  SceneObject* button = SceneObject::Find("btn_info");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->transform()->parent(), nullptr);
  EXPECT_EQ(button->transform()->position().x, 3);
  ASSERT_NE(AnyNamed("arrow_left"), nullptr);
  EXPECT_FALSE(AnyNamed("arrow_left")->activeSelf()) << "the arrow hid itself";
  // A drag moves nothing.
  engine::Input::FeedMouseButton(0, true, {20, 50});
  Step();
  engine::Input::FeedMouseButton(0, false, {100, 50});
  Step();
  EXPECT_EQ(CamX(a), 0);
  EXPECT_EQ(network_->Calls("ShowAd"), std::vector<std::string>{"ShowAd main_map_panel"});
}

TEST_F(MapSceneTest, AScrollingMapMovesItsButtonsUnderTheCameraAndTheCounterSurvives) {
  Build(true);
  StartIn("Title");
  ASSERT_TRUE(engine::SceneManager::LoadScene("MapA"));
  SceneObject* coins = SceneObject::Create("Coin System");
  Step();
  auto* a = dynamic_cast<Template25*>(Template::activeInstance.get());
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(CamX(a), -2);  // clamp 10 - 5.12 = 4.88 leaves the start offset
  SceneObject* button = SceneObject::Find("btn_info");
  EXPECT_EQ(button->transform()->parent(), a->transform());
  EXPECT_NEAR(button->transform()->position().x, 1, 1e-5f);  // 3 + camera x
  EXPECT_EQ(coins->transform()->parent(), a->transform());
  a->PlayEndAnimationsAndSounds();
  EXPECT_EQ(coins->transform()->parent(), nullptr);
  EXPECT_TRUE(StepUntilScene("Play1"));
  EXPECT_EQ(SceneObject::Find("Coin System"), coins);
}

}  // namespace
