#include "engine/render_hooks/render_hooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/test_world.h"

using namespace engine;

namespace {

class Taps : public Component {
 public:
  std::vector<std::string> events;
  void OnMouseDown() override { events.push_back("down"); }
  void OnMouseUpAsButton() override { events.push_back("button"); }
};

using Events = std::vector<std::string>;

// A 200 x 100 screen; the hooks installed for every test.
class RenderHooksTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Screen::SetResolution(200, 100);
    Graphics::Reset();
    RenderHooks::Install();
  }
  void TearDown() override {
    RenderHooks::Uninstall();
    EngineTest::TearDown();
    Graphics::Reset();
    Screen::Reset();
  }
  static Camera* MakeCamera(Vector3 pos, float size, float depth = 0, int mask = -1) {
    SceneObject* o = SceneObject::Create("camera");
    o->transform()->SetPosition(pos);
    auto* c = o->AddComponent<Camera>();
    c->orthographicSize = size;
    c->depth = depth;
    c->cullingMask = mask;
    return c;
  }
  // A sprite of w x h texture pixels at 50 pixels per unit, pivot at its centre.
  static SceneObject* MakeSprite(const std::string& name, Vector3 pos, int w, int h,
                                 int layer = 0) {
    SceneObject* o = SceneObject::Create(name);
    o->layer = layer;
    o->transform()->SetPosition(pos);
    auto tex = Texture2D::Create(w, h);
    tex->Fill({255, 0, 0, 255});
    tex->Apply();
    o->AddComponent<SpriteRenderer>()->sprite =
        Sprite::Create(tex, Rect(0, 0, float(w), float(h)), {0.5f, 0.5f}, 50);
    return o;
  }
  void Tap(Vector2 screen) {
    Input::FeedTouch(0, TouchPhase::Began, screen);
    Step();
    Input::FeedTouch(0, TouchPhase::Ended, screen);
    Step();
  }
};

TEST_F(RenderHooksTest, TapReachesASpriteUnderAMovedZoomedCamera) {
  // 2 units high over 100 px: 50 px per unit, centred on (10, 0).
  Camera* cam = MakeCamera({10, 0, -10}, 1);
  SceneObject* s = MakeSprite("s", {11, 0.5f, 0}, 25, 25);  // half a unit
  s->AddComponent<BoxCollider2D>()->size = {0.5f, 0.5f};
  auto* taps = s->AddComponent<Taps>();
  Vector3 at = cam->WorldToScreenPoint({11, 0.5f, 0});
  EXPECT_EQ(Vector2(at.x, at.y), Vector2(150, 75));
  // The default view would put (150, 75) at world (5, 2.5), far from the sprite.
  Tap({150, 75});
  EXPECT_EQ(taps->events, (Events{"down", "button"}));
  taps->events.clear();
  Tap({150 + 20, 75});  // 0.4 units right: off the half-unit box
  EXPECT_TRUE(taps->events.empty());

  // Zooming out moves the sprite on screen, and the hit with it.
  cam->orthographicSize = 2;  // 25 px per unit
  Tap({150, 75});
  EXPECT_TRUE(taps->events.empty());
  Tap({125, 62.5f});
  EXPECT_EQ(taps->events, (Events{"down", "button"}));
}

TEST_F(RenderHooksTest, CamerasSeeOnlyTheLayersOfTheirCullingMask) {
  constexpr int kLayer = 8;
  SceneObject* s = MakeSprite("s", {0, 0, 0}, 50, 50, kLayer);
  s->AddComponent<BoxCollider2D>();
  auto* taps = s->AddComponent<Taps>();
  Camera* top = MakeCamera({0, 0, -10}, 1, 1, ~(1 << kLayer));
  Tap({100, 50});
  EXPECT_TRUE(taps->events.empty()) << "the only camera does not draw the sprite's layer";

  // A lower camera that draws the layer is looked through after the top one.
  Camera* base = MakeCamera({0, 0, -10}, 1, 0, 1 << kLayer);
  Tap({100, 50});
  EXPECT_EQ(taps->events, (Events{"down", "button"}));

  // A camera into a texture or off the pointer's pixel gives no view.
  taps->events.clear();
  base->targetTexture = RenderTexture::Create(16, 16);
  Tap({100, 50});
  EXPECT_TRUE(taps->events.empty());
  base->targetTexture = nullptr;
  base->rect = {0, 0, 0.25f, 1};  // left quarter of the screen
  Tap({100, 50});
  EXPECT_TRUE(taps->events.empty());
  top->SetEnabled(false);
  base->rect = {0, 0, 1, 1};
  Tap({100, 50});
  EXPECT_EQ(taps->events, (Events{"down", "button"}));
}

TEST_F(RenderHooksTest, WithoutScreenCamerasTheDefaultViewStays) {
  SceneObject* s = SceneObject::Create("s");
  s->AddComponent<BoxCollider2D>();
  auto* taps = s->AddComponent<Taps>();
  Tap({100, 50});
  EXPECT_EQ(taps->events, (Events{"down", "button"}));
}

}  // namespace
