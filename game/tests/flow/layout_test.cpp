// Screen layout: the design-space borders and buttons moved out of cut-outs.

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture2d.h"
#include "engine/testing/test_world.h"
#include "game/flow/game_manager.h"
#include "game/objects/play_obj.h"
#include "game/templates/template.h"

namespace {

using engine::Rect;
using engine::SceneObject;
using game::GameManager;
using game::PlayObj;
using game::Template;

struct SizeCase {
  float w, h;
  float ratio, border_x, border_y;
};

class LayoutTest : public engine::testing::EngineTest {};

TEST_F(LayoutTest, BordersOfTheDesignSpace) {
  const SizeCase cases[] = {
      {1920, 1080, 1.40625f, 170.6667f, 0},  // 16:9: wider, more on the sides
      {768, 1024, 0, 0, 298.6667f},          // portrait: taller, ratio untouched
      {1024, 768, 1, 0, 0},                  // the design space itself
      {2048, 1536, 2, 0, 0},                 // 4:3 at twice the size
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    GameManager::ResetStatics();
    engine::Screen::SetResolution(static_cast<int>(c.w), static_cast<int>(c.h));
    GameManager* gm = SceneObject::Create("GameManager")->AddComponent<GameManager>();
    EXPECT_EQ(GameManager::size_x, c.w);
    EXPECT_EQ(GameManager::size_y, c.h);
    EXPECT_NEAR(GameManager::ratio, c.ratio, 1e-4);
    EXPECT_NEAR(GameManager::border_x, c.border_x, 1e-3);
    EXPECT_NEAR(GameManager::border_y, c.border_y, 1e-3);
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    engine::DestroyImmediate(gm->gameObject());
  }
  // A portrait size after a landscape one keeps the landscape ratio.
  engine::Screen::SetResolution(1920, 1080);
  GameManager* gm = SceneObject::Create("GameManager")->AddComponent<GameManager>();
  gm->SetSize(768, 1024);
  EXPECT_NEAR(GameManager::ratio, 1.40625f, 1e-6);
  EXPECT_EQ(GameManager::border_x, 0);
}

// A 1024 by 768 screen with 100 pixels per unit centred on the world origin,
// a template on the camera, the manager, and two 1-unit buttons at x = -4
// (screen 62..162) and x = 4 (screen 862..962).
class NotchTest : public LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    engine::Screen::SetResolution(1024, 768);
    SceneObject* cam = SceneObject::Create("camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>()->orthographicSize = 3.84f;
    cam->AddComponent<Template>();
    SceneObject::Create("GameManager")->AddComponent<GameManager>();
    auto tex = engine::Texture2D::Create(100, 100);
    sprite_ = engine::Sprite::Create(tex);
    left_ = MakeButton("btn_left", -4);
    right_ = MakeButton("btn_right", 4);
  }
  PlayObj* MakeButton(const std::string& name, float x) {
    SceneObject* o = SceneObject::Create(name);
    o->transform()->SetPosition({x, 0, 0});
    o->AddComponent<engine::SpriteRenderer>()->sprite = sprite_;
    return o->AddComponent<PlayObj>();
  }
  float X(PlayObj* p) const { return p->transform()->position().x; }

  std::shared_ptr<engine::Sprite> sprite_;
  PlayObj* left_ = nullptr;
  PlayObj* right_ = nullptr;
};

TEST_F(NotchTest, AButtonUnderACutOutMovesToTheFarSideOfIt) {
  engine::Screen::SetCutouts({Rect(0, 300, 100, 200)});
  Step(2);
  // Overlap (0 + 100) - 62 = 38 pixels, plus 3: 41 pixels to the right.
  EXPECT_NEAR(X(left_), -3.59f, 1e-3);
  EXPECT_NEAR(X(right_), 4, 1e-4);
}

TEST_F(NotchTest, TurningTheDeviceCarriesTheButtonsFromTheNewCutOut) {
  engine::Screen::SetCutouts({Rect(0, 300, 100, 200)});
  Step(2);
  ASSERT_NEAR(X(left_), -3.59f, 1e-3);
  engine::Screen::SetCutouts({Rect(924, 300, 100, 200)});
  Step(2);
  // Right of the centre: 962 - 924 + 3 = 41 pixels to the left; the left
  // button goes back to where it was.
  EXPECT_NEAR(X(right_), 3.59f, 1e-3);
  EXPECT_NEAR(X(left_), -4, 1e-4);
  // The cut-outs disappear: buttons stay where they were put.
  engine::Screen::SetCutouts({});
  Step(2);
  EXPECT_NEAR(X(right_), 3.59f, 1e-3);
}

TEST_F(NotchTest, WithSeveralCutOutsTheLastOneDecides) {
  engine::Screen::SetCutouts({Rect(0, 300, 100, 200), Rect(500, 0, 24, 24)});
  Step(2);
  EXPECT_NEAR(X(left_), -4, 1e-4);
}

TEST_F(NotchTest, AButtonThatOnlyTouchesTheCutOutStays) {
  engine::Screen::SetCutouts({Rect(162, 300, 100, 200)});  // starts at the button's right edge
  Step(2);
  EXPECT_NEAR(X(left_), -4, 1e-4);
}

}  // namespace
