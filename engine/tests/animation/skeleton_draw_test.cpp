#include <gtest/gtest.h>

#include <string>

#include "engine/animation/skeleton_animation.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture2d.h"
#include "engine/testing/test_world.h"

using namespace engine;

namespace {

// An 8 x 8 screen cleared to transparent black, 4 pixels per unit, centred on the origin.
class SkeletonDrawTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Screen::SetResolution(8, 8);
    Graphics::Reset();
    SceneObject* cam = SceneObject::Create("camera");
    cam->transform()->SetPosition({0, 0, -10});
    auto* c = cam->AddComponent<Camera>();
    c->orthographicSize = 1;
    c->backgroundColor = {0, 0, 0, 0};
    std::string err;
    data = SkeletonData::FromJson(
        R"({"animations": [{"name": "idle", "duration": 1}], "bounds": [0, 0, 1, 0.5]})", "coin",
        &err);
    ASSERT_TRUE(data) << err;
  }
  void TearDown() override {
    EngineTest::TearDown();
    Graphics::Reset();
    Screen::Reset();
  }
  // The screen read back into a texture.
  std::shared_ptr<Texture2D> Shot() {
    auto t = Texture2D::Create(8, 8);
    EXPECT_TRUE(t->ReadPixels(Rect(0, 0, 8, 8), 0, 0));
    return t;
  }
  std::shared_ptr<SkeletonData> data;
};

TEST_F(SkeletonDrawTest, DrawsItsBoundsAsAPlainRectangleWithTheSkeletonAlpha) {
  SceneObject* o = SceneObject::Create("coin");
  auto* s = o->AddComponent<SkeletonAnimation>();
  s->skeleton_data = data;
  s->animation_name = "idle";
  s->Initialize(true);
  // Drawn by a mesh renderer, never a sprite renderer (game code tells them apart).
  EXPECT_NE(o->GetComponent<MeshRenderer>(), nullptr);
  EXPECT_EQ(o->GetComponent<SpriteRenderer>(), nullptr);
  Step();
  auto shot = Shot();
  // Bounds (0, 0)-(1, 0.5) cover pixels x 4..7, y 4..5.
  const Color32 white{255, 255, 255, 255}, clear{0, 0, 0, 0};
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(shot->GetPixel32(x, y), (x >= 4 && y >= 4 && y < 6) ? white : clear)
          << x << "," << y;

  s->skeleton()->SetA(0.5f);
  o->transform()->SetPosition({-1, -1, 0});  // the drawing follows the object
  Step();
  shot = Shot();
  EXPECT_EQ(shot->GetPixel32(0, 0), (Color32{255, 255, 255, 128}));
  EXPECT_EQ(shot->GetPixel32(3, 1), (Color32{255, 255, 255, 128}));
  EXPECT_EQ(shot->GetPixel32(4, 4), clear);
  EXPECT_EQ(o->GetComponent<MeshRenderer>()->bounds().size(), Vector3(1, 0.5f, 0));

  // Without data nothing is drawn.
  s->skeleton_data = nullptr;
  s->Initialize(true);
  Step();
  EXPECT_EQ(Shot()->GetPixel32(0, 0), clear);
}

}  // namespace
