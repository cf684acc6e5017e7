/*
 * Feeds touches in screen pixels and checks which objects get mouse events, then checks that new
 * colliders take the rectangle of the sprite beside them. A tap is turned into a world point
 * through the cameras, by depth, layer mask and viewport, and hits a collider there. The two
 * halves belong together: a collider fitted to its sprite makes the clickable area equal the drawn
 * one. The fixture fixes the screen size, since the pixel positions in the tests are worked out
 * from it.
 */
#include "engine/render_hooks/render_hooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/file_util.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/render_types.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_template.h"
#include "engine/testing/test_world.h"

using namespace engine;

namespace {

// Records the mouse callbacks in order. A full tap gives "down" and then "button", the second
// because the release lands on the object that was pressed.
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
    // The base fixture goes first, and TearDown removes the hooks before the base is torn down, so
    // the hooks live only inside a working test world.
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
  // The size is half the visible height in world units, so 1 shows 2 units. The default mask of -1
  // has all bits set and therefore includes all layers.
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
    // The sprite is assigned here, before callers add a collider, because the collider takes its
    // size from it at that moment.
    o->AddComponent<SpriteRenderer>()->sprite =
        Sprite::Create(tex, Rect(0, 0, float(w), float(h)), {0.5f, 0.5f}, 50);
    return o;
  }
  void Tap(Vector2 screen) {
    // Press and release get a step each, so the input code sees them in separate frames.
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
  // One unit right of the camera centre is 100 + 50 = 150 pixels, and half a unit up is 50 + 25 =
  // 75.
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
  // At 25 pixels per unit the old position now means world (12, 1), outside the box. The sprite
  // itself has moved to 100 + 25 = 125 and 50 + 12.5 = 62.5.
  Tap({150, 75});
  EXPECT_TRUE(taps->events.empty());
  Tap({125, 62.5f});
  EXPECT_EQ(taps->events, (Events{"down", "button"}));
}

TEST_F(RenderHooksTest, CamerasSeeOnlyTheLayersOfTheirCullingMask) {
  constexpr int kLayer = 8;
  SceneObject* s = MakeSprite("s", {0, 0, 0}, 50, 50, kLayer);
  // No size is given, so the box takes the sprite's rectangle of 1 x 1 units.
  s->AddComponent<BoxCollider2D>();
  auto* taps = s->AddComponent<Taps>();
  // Has the higher depth and so is asked first, with bit 8 alone cleared from its mask.
  Camera* top = MakeCamera({0, 0, -10}, 1, 1, ~(1 << kLayer));
  Tap({100, 50});
  EXPECT_TRUE(taps->events.empty()) << "the only camera does not draw the sprite's layer";

  // A lower camera that draws the layer is looked through after the top one.
  Camera* base = MakeCamera({0, 0, -10}, 1, 0, 1 << kLayer);
  Tap({100, 50});
  EXPECT_EQ(taps->events, (Events{"down", "button"}));

  // A camera into a texture or off the pointer's pixel gives no view.
  taps->events.clear();
  // The remaining screen camera is the top one, which leaves out layer 8, so the tap finds
  // nothing.
  base->targetTexture = RenderTexture::Create(16, 16);
  Tap({100, 50});
  EXPECT_TRUE(taps->events.empty());
  base->targetTexture = nullptr;
  // The viewport covers x from 0 to 50 of 200 pixels, and the tap is at 100.
  base->rect = {0, 0, 0.25f, 1};  // left quarter of the screen
  Tap({100, 50});
  EXPECT_TRUE(taps->events.empty());
  // A disabled camera drops out, and the full-screen base camera alone still delivers the tap.
  top->SetEnabled(false);
  base->rect = {0, 0, 1, 1};
  Tap({100, 50});
  EXPECT_EQ(taps->events, (Events{"down", "button"}));
}

TEST_F(RenderHooksTest, WithoutScreenCamerasTheDefaultViewStays) {
  SceneObject* s = SceneObject::Create("s");
  // There is no sprite to fit, so the collider keeps its default size around the origin, which the
  // default view shows at the middle of the screen.
  s->AddComponent<BoxCollider2D>();
  auto* taps = s->AddComponent<Taps>();
  Tap({100, 50});
  EXPECT_EQ(taps->events, (Events{"down", "button"}));
}

// Sprite pixels at 50 per unit: a 100 x 50 sprite is 2 x 1 units.
struct FitCase {
  // Names the case in the trace of a failed check.
  const char* what;
  Vector2 pivot;  // normalised
  // Flipping mirrors about the pivot, not about the sprite's centre. With the pivot at 0.25 the
  // sprite spans -0.5 to 1.5 in x, and flipped it spans -1.5 to 0.5.
  bool flip_x, flip_y;
  Rect expected;  // local rectangle
};

TEST_F(RenderHooksTest, CollidersAddedWithoutASizeTakeTheSpriteRectangle) {
  const FitCase cases[] = {
      {"centred", {0.5f, 0.5f}, false, false, Rect(-1, -0.5f, 2, 1)},
      {"pivot left of centre", {0.25f, 0.5f}, false, false, Rect(-0.5f, -0.5f, 2, 1)},
      {"pivot at the bottom, flipped in x", {0.25f, 0}, true, false, Rect(-1.5f, 0, 2, 1)},
      {"flipped in y", {0.5f, 0}, false, true, Rect(-1, -1, 2, 1)},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto tex = Texture2D::Create(100, 50);
    // Runs each case twice on fresh objects, first with a box and then with a polygon, so neither
    // collider affects the other.
    for (int i = 0; i < 2; ++i) {
      SceneObject* o = SceneObject::Create("s");
      o->transform()->SetPosition({3, 0, 0});
      auto* r = o->AddComponent<SpriteRenderer>();
      r->sprite = Sprite::Create(tex, Rect(0, 0, 100, 50), c.pivot, 50);
      // Flips have to be set before the collider is added, as they decide the rectangle it takes.
      r->flipX = c.flip_x;
      r->flipY = c.flip_y;
      if (i == 0) {
        auto* box = o->AddComponent<BoxCollider2D>();
        EXPECT_EQ(box->size, c.expected.size());
        EXPECT_EQ(box->offset, c.expected.center());
        // What the pointer hits is what is drawn.
        EXPECT_EQ(box->bounds().min(), Vector3(c.expected.xMin() + 3, c.expected.yMin(), 0));
      } else {
        // Points are local and start at the lower left corner; index 2 is the opposite corner.
        auto* poly = o->AddComponent<PolygonCollider2D>();
        ASSERT_EQ(poly->points.size(), 4u);
        EXPECT_EQ(poly->points[0], Vector2(c.expected.xMin(), c.expected.yMin()));
        EXPECT_EQ(poly->points[2], Vector2(c.expected.xMax(), c.expected.yMax()));
        // OverlapPoint takes world positions, hence the 3 for the object's place. Half the width
        // is 1, so 0.9 from the centre is inside and 1.1 is outside.
        EXPECT_TRUE(poly->OverlapPoint({c.expected.center().x + 3 + 0.9f, c.expected.center().y}));
        EXPECT_FALSE(poly->OverlapPoint({c.expected.center().x + 3 + 1.1f, c.expected.center().y}));
      }
    }
  }
  // Without a sprite the defaults stay.
  SceneObject* plain = SceneObject::Create("plain");
  plain->AddComponent<SpriteRenderer>();
  EXPECT_EQ(plain->AddComponent<BoxCollider2D>()->size, Vector2(1, 1));
}

TEST_F(RenderHooksTest, SceneFileCollidersWithoutASizeTakeTheSpriteRectangle) {
  engine::testing::TempDir assets;
  auto tex = Texture2D::Create(100, 50);  // 1 x 0.5 units at 100 per unit
  ASSERT_TRUE(files::WriteFileAtomic(assets.File("wide.png"), tex->EncodeToPNG()));
  Resources::Reset();
  Resources::SetAssetRoot(assets.path());
  ComponentRegistry registry;
  RegisterRenderTypes(registry);
  RegisterPhysicsTypes(registry);
  std::vector<std::string> errors;
  // "fit" lists its collider before the renderer, so fitting has to wait until the object's
  // components are loaded. "given" states a size equal to the default: what counts is that the
  // field is present, not that its value differs.
  auto scene = SceneTemplate::Parse("test.json", R"({"objects": [
    {"name": "fit", "components": [
      {"type": "BoxCollider2D"},
      {"type": "SpriteRenderer", "fields": {"sprite": "wide.png"}}]},
    {"name": "given", "components": [
      {"type": "SpriteRenderer", "fields": {"sprite": "wide.png"}},
      {"type": "BoxCollider2D", "fields": {"size": [1, 1]}}]},
    {"name": "offset kept", "components": [
      {"type": "SpriteRenderer", "fields": {"sprite": "wide.png"}},
      {"type": "BoxCollider2D", "fields": {"offset": [0.25, 0]}}]},
    {"name": "poly", "components": [
      {"type": "SpriteRenderer", "fields": {"sprite": "wide.png"}},
      {"type": "PolygonCollider2D"}]}]})",
                                    SceneTemplate::Kind::Scene, registry, &errors);
  ASSERT_TRUE(scene) << (errors.empty() ? "" : errors[0]);
  auto roots = scene->Build(nullptr);
  ASSERT_EQ(roots.size(), 4u);
  EXPECT_EQ(roots[0]->GetComponent<BoxCollider2D>()->size, Vector2(1, 0.5f));
  EXPECT_EQ(roots[1]->GetComponent<BoxCollider2D>()->size, Vector2(1, 1));
  auto* kept = roots[2]->GetComponent<BoxCollider2D>();
  EXPECT_EQ(kept->size, Vector2(1, 0.5f));
  // Only the missing size is filled in. The centred sprite would give an offset of 0, so 0.25
  // shows that the file's value won.
  EXPECT_EQ(kept->offset, Vector2(0.25f, 0));
  auto* poly = roots[3]->GetComponent<PolygonCollider2D>();
  ASSERT_EQ(poly->points.size(), 4u);
  EXPECT_EQ(poly->points[2], Vector2(0.5f, 0.25f));
  // Drops the asset root, which points into this test's temporary directory.
  Resources::Reset();
}

}  // namespace
