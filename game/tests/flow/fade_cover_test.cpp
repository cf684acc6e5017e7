// The fade overlay covers the interface: a scene's canvas does not show over
// the black screen, kit overlays above it still do, and the interface takes
// no taps while the screen goes black.

#include <gtest/gtest.h>

#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture2d.h"
#include "engine/testing/test_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "game/flow/scene_fade_overlay.h"

namespace {

using engine::Color32;
using engine::SceneObject;
using game::SceneFadeOverlay;
using Mode = SceneFadeOverlay::Mode;

// Builds a 64 by 48 screen on which a pixel's colour tells the layer on top: green for the scene,
// blue for the scene's canvas (order 10), black for the mask (order 1000) and red for the kit's
// canvas (order 1400). The tests change only the overlay's fade and then read pixels or tap the
// toggle.
class FadeCoverTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Graphics::Reset();
    engine::Screen::SetResolution(64, 48);
    SceneObject* cam = SceneObject::Create("camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -10});
    auto* camera = cam->AddComponent<engine::Camera>();
    // Half the view height: 4.8 units on 48 pixels, so 10 pixels per unit and a view 6.4 units
    // wide.
    camera->orthographicSize = 2.4f;
    camera->backgroundColor = engine::Color(0, 1, 0, 1);  // the scene: green
    // The game manager and its overlay: a black sprite over the view.
    SceneObject* manager = SceneObject::Create("GameManager");
    // One unit in front of the camera at z = -10; the mask takes this position over as its child.
    manager->transform()->SetPosition({0, 0, -9});
    SceneObject* mask = SceneObject::Create("mask", manager->transform());
    mask->transform()->SetLocalScale({20, 20, 1});
    auto* sprite = mask->AddComponent<engine::SpriteRenderer>();
    // 20 units square: the sprite alone would cover the whole view.
    auto white = engine::Texture2D::Create(100, 100);
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) white->SetPixel(x, y, engine::Color(1, 1, 1, 1));
    sprite->sprite = engine::Sprite::Create(white);
    sprite->color = engine::Color(0, 0, 0, 0);
    sprite->sortingOrder = 1000;
    // Must come after the sprite renderer: an overlay added to an object without one deactivates
    // that object.
    overlay = mask->AddComponent<SceneFadeOverlay>();
    // A scene canvas: a blue toggle over the left half.
    SceneObject* ui = SceneObject::Create("Interface");
    ui->AddComponent<engine::Canvas>()->sortingOrder = 10;
    toggle = Element("Toggle", ui->transform(), {0, 0}, {0.5f, 1}, {0, 0, 1, 1})
                 ->gameObject()
                 ->AddComponent<engine::Toggle>();
    toggle->SetIsOnWithoutNotify(false);
    // A kit overlay (the test panel sorts at 1400): red, top-right corner.
    SceneObject* kit = SceneObject::Create("KitOverlay");
    kit->AddComponent<engine::Canvas>()->sortingOrder = 1400;
    Element("Panel", kit->transform(), {0.75f, 0.75f}, {1, 1}, {1, 0, 0, 1});
  }
  // The anchors are fractions of the parent, and with a zero size delta the element fills exactly
  // the area between them. On this screen the toggle covers x 0 to 32, and the kit panel x 48 to
  // 64 and y 36 to 48.
  static engine::RectTransform* Element(const char* name, engine::Transform* parent,
                                        engine::Vector2 amin, engine::Vector2 amax,
                                        engine::Color color) {
    SceneObject* o = SceneObject::Create(name, parent);
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->SetAnchorMin(amin);
    rt->SetAnchorMax(amax);
    rt->SetSizeDelta({0, 0});
    o->AddComponent<engine::Image>()->color = color;
    return rt;
  }
  // Rows count from the bottom: the panel in the top-right corner is found at y = 44.
  static Color32 Pixel(int x, int y) { return engine::Graphics::screen().Row(y)[x]; }
  // Press and release each get a frame of their own, so that the interface sees both; a tap
  // therefore takes two frames.
  void Tap(engine::Vector2 p) {
    engine::Input::FeedMouseButton(0, true, p);
    Step();
    engine::Input::FeedMouseButton(0, false, p);
    Step();
  }

  SceneFadeOverlay* overlay = nullptr;
  engine::Toggle* toggle = nullptr;
};

const Color32 kBlack{0, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255},
    kRed{255, 0, 0, 255};

TEST_F(FadeCoverTest, TheBlackScreenCoversTheCanvasButNotTheKitOverlay) {
  Step();
  EXPECT_EQ(Pixel(10, 24), kBlue) << "transparent: the canvas shows";
  EXPECT_EQ(Pixel(48, 24), kGreen);
  EXPECT_EQ(Pixel(60, 44), kRed);

  overlay->SetFade(Mode::IN);
  // Just under half of the 0.85 s a full fade takes, so the alpha is about 0.47.
  StepSeconds(0.4f);
  const Color32 half = Pixel(10, 24);
  EXPECT_LT(half.b, 255) << "the canvas darkens with the scene";
  EXPECT_GT(half.b, 0);
  // Darkened once, a channel of 255 keeps about 135. If the mask sprite and a cover above the
  // canvas both darkened the scene, its green would drop to about 71.
  EXPECT_EQ(half.b, Pixel(48, 24).g) << "canvas and scene at the same alpha, the scene not twice";

  StepSeconds(0.6f);
  ASSERT_TRUE(overlay->isIdle());
  EXPECT_EQ(Pixel(10, 24), kBlack);
  EXPECT_EQ(Pixel(48, 24), kBlack);
  EXPECT_EQ(Pixel(60, 44), kRed) << "the kit's overlay stays visible over black";

  overlay->SetFade(Mode::OUT);
  StepSeconds(1);
  EXPECT_EQ(Pixel(10, 24), kBlue);
  EXPECT_EQ(Pixel(60, 44), kRed);
}

TEST_F(FadeCoverTest, TheInterfaceTakesNoTapsWhileTheScreenGoesOrStaysBlack) {
  Step();
  Tap({10, 24});
  ASSERT_TRUE(toggle->isOn()) << "the toggle works while the screen is clear";
  overlay->SetFade(Mode::IN);
  // The tap's two frames raise the alpha only to about 0.04, so the block starts with the fade and
  // does not wait for darkness.
  Tap({10, 24});
  EXPECT_TRUE(toggle->isOn()) << "no tap while going black";
  StepSeconds(1);
  // The fade is over here, so the next tap is refused because of the black screen and not because
  // of a running fade.
  ASSERT_TRUE(overlay->isIdle());
  Tap({10, 24});
  EXPECT_TRUE(toggle->isOn()) << "no tap on the black screen";
  overlay->SetFade(Mode::OUT);
  StepSeconds(1);
  Tap({10, 24});
  // The toggle was on since the first tap, so off proves that this one got through.
  EXPECT_FALSE(toggle->isOn()) << "taps again once revealed";
}

}  // namespace
