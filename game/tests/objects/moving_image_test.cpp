// A drifting strip: direction and speed, the copies it makes for the view,
// the wrap to the far end, and mirrored or empty strips.

#include "game/objects/moving_image.h"

#include <gtest/gtest.h>

#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture2d.h"
#include "engine/testing/test_world.h"

namespace {

using engine::SceneObject;
using engine::Vector3;
using game::MovingImage;

class MovingImageTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Screen::SetResolution(192, 108);
    SceneObject* cam = SceneObject::Create("camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>()->orthographicSize = 3.84f;
    auto t = engine::Texture2D::Create(100, 100);  // 1 x 1 unit
    sprite_ = engine::Sprite::Create(t);
  }
  MovingImage* Strip(int angle, int speed, Vector3 scale = {1, 1, 1}) {
    SceneObject* o = SceneObject::Create("clouds");
    o->transform()->SetPosition({0, 1, 0});
    o->transform()->SetLocalScale(scale);
    o->AddComponent<engine::SpriteRenderer>()->sprite = sprite_;
    auto* m = o->AddComponent<MovingImage>();
    m->angle = angle;
    m->speed = speed;
    return m;
  }
  static Vector3 ContPos(MovingImage* m) { return m->cont->transform()->position(); }
  std::shared_ptr<engine::Sprite> sprite_;
};

TEST_F(MovingImageTest, AngleAndSpeedGiveDirectionAndWholeUnitsPerSecond) {
  struct Case {
    int angle, speed;
    Vector3 per_second;
  };
  const Case cases[] = {
      {0, 25, {2, 0, 0}},    {180, 25, {-2, 0, 0}}, {90, 30, {0, 3, 0}},
      {270, 25, {0, -2, 0}}, {0, 9, {0, 0, 0}},     {180, 10, {-1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.angle) + " at " + std::to_string(c.speed));
    MovingImage* m = Strip(c.angle, c.speed);
    Step();
    EXPECT_EQ(m->horizontal, c.angle % 180 == 0);
    const Vector3 start = ContPos(m);
    Step(60);  // one second
    const Vector3 moved = ContPos(m) - start;
    EXPECT_NEAR(moved.x, c.per_second.x, 1e-3f);
    EXPECT_NEAR(moved.y, c.per_second.y, 1e-3f);
    engine::DestroyImmediate(m->cont.get());
  }
}

TEST_F(MovingImageTest, CopiesAreLaidEdgeToEdgeUntilTheStripIsLongEnough) {
  struct Case {
    int w, h, angle;
    size_t images;
  };
  // While 100 px x images < orthographic size x pixel size x 1.5.
  const Case cases[] = {{192, 108, 180, 12}, {128, 96, 0, 8}, {192, 108, 90, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " angle " + std::to_string(c.angle));
    engine::Screen::SetResolution(c.w, c.h);
    MovingImage* m = Strip(c.angle, 0);
    Step();
    ASSERT_EQ(m->images.size(), c.images);
    const float side = static_cast<float>(m->side);
    for (size_t i = 0; i < c.images; ++i) {
      const Vector3 p = m->images[i]->transform()->localPosition();
      const float along = m->horizontal ? p.x : p.y;
      EXPECT_FLOAT_EQ(along, side * static_cast<float>(i)) << i;
    }
    // The container took the object's pose and moved 2 units along the axis.
    const Vector3 cont = ContPos(m);
    EXPECT_FLOAT_EQ(m->horizontal ? cont.x : cont.y - 1, 2 * side);
    engine::DestroyImmediate(m->cont.get());
  }
}

TEST_F(MovingImageTest, AnImageLeavingAtTheBackJumpsToTheFarEnd) {
  struct Case {
    const char* name;
    Vector3 scale;
  };
  // A strip mirrored by a negative scale tiles and wraps like any other.
  for (const Case& c : {Case{"plain", {1, 1, 1}}, Case{"mirrored", {-1, 1, 1}}}) {
    SCOPED_TRACE(c.name);
    MovingImage* m = Strip(180, 100);  // left, 10 units a second
    m->transform()->SetLocalScale(c.scale);
    Step();
    ASSERT_EQ(m->images.size(), 12u);
    engine::Transform* first = m->images[0]->transform();
    // Past the left edge by more than a sprite (100 px, about 7.1 units).
    first->SetPosition({-15, 1, 0});
    Step();
    EXPECT_NEAR(first->position().x, -15 - 10 * engine::testing::TestWorld::kDt + 12, 1e-3f);
    // An image still on screen stays in the strip.
    engine::Transform* second = m->images[1]->transform();
    const float x = second->position().x;
    Step();
    EXPECT_NEAR(second->position().x, x - 10 * engine::testing::TestWorld::kDt, 1e-3f);
    engine::DestroyImmediate(m->cont.get());
  }
  // Moving right, an image past the right edge goes back by the strip.
  MovingImage* m = Strip(0, 100);
  Step();
  engine::Transform* first = m->images[0]->transform();
  first->SetPosition({15, 1, 0});
  Step();
  EXPECT_NEAR(first->position().x, 15 + 10 * engine::testing::TestWorld::kDt - 12, 1e-3f);
}

TEST_F(MovingImageTest, AStripWithoutExtentOrSpriteMakesNoCopiesAndSaysSo) {
  MovingImage* flat = Strip(0, 20, {0, 1, 1});
  Step();
  EXPECT_EQ(flat->images.size(), 1u);
  SceneObject* bare = SceneObject::Create("bare");
  auto* none = bare->AddComponent<MovingImage>();
  Step(2);
  EXPECT_FALSE(none->cont);
  int warnings = 0, errors = 0;
  for (const std::string& line : logs().Messages()) {
    warnings += line.find("'clouds' has no extent along its motion") != std::string::npos;
    errors += line.find("'bare' has no sprite renderer with a sprite") != std::string::npos;
  }
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(errors, 1);
}

}  // namespace
