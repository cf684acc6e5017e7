// World text among sprites: where the anchor puts it, its size, colour and
// alpha, its place in the sorting order, and when it is laid out again.

#include "engine/ui/world_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/rasterizer.h"
#include "engine/render/render_texture.h"
#include "engine/render/sorting_layer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture2d.h"
#include "engine/testing/test_world.h"

namespace {

using namespace engine;

// A 64 x 64 view of 2 x 2 units around the origin (32 pixels a unit).
class WorldTextTest : public engine::testing::EngineTest {
 protected:
  // Sorting layers and graphics state are global, so they are reset before each test builds its
  // scene. The camera sits at z -10, which makes an object at z -5 nearer to it than a label at z
  // 0.
  void SetUp() override {
    EngineTest::SetUp();
    Graphics::Reset();
    SortingLayer::Reset();
    rt_ = RenderTexture::Create(64, 64);
    auto* o = SceneObject::Create("cam");
    o->transform()->SetPosition({0, 0, -10});
    cam_ = o->AddComponent<Camera>();
    cam_->orthographicSize = 1;
    cam_->targetTexture = rt_;
    cam_->backgroundColor = Color(0, 0, 0, 1);
  }
  // Tests switch fast_paths off in the shared rasterizer options. Resetting them here keeps a test
  // that ends early from changing how later tests draw.
  void TearDown() override {
    Rasterizer::ResetOptions();
    EngineTest::TearDown();
    Graphics::Reset();
  }
  // Renders once and returns a copy of the pixels, so a frame can still be compared after the next
  // render overwrites the target. Each call is one more frame for the label, which matters where
  // runs are counted.
  std::vector<Color32> Frame() {
    cam_->Render();
    return std::vector<Color32>(rt_->data(), rt_->data() + 64 * 64);
  }
  // The label stays at the origin with its default anchor. The default character size of 1/32 unit
  // is one pixel in this view.
  WorldText* Label(const std::string& text, float char_size = 1.0f / 32) {
    auto* t = SceneObject::Create("label")->AddComponent<WorldText>();
    t->text = text;
    t->fontSize = 24;
    t->characterSize = char_size;
    return t;
  }
  // Four texels at 4 pixels a unit make a sprite of one unit, so w and h are its size in units and
  // `at` is its centre.
  SpriteRenderer* Block(Vector3 at, float w, float h, Color c, int order) {
    auto tex = Texture2D::Create(4, 4);
    tex->Fill(Color32::From(c));
    auto* o = SceneObject::Create("block");
    o->transform()->SetPosition(at);
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = Sprite::Create(tex, Rect(0, 0, 4, 4), {0.5f, 0.5f}, 4.0f);
    o->transform()->SetLocalScale({w, h, 1});
    r->sortingOrder = order;
    return r;
  }
  // Renders again before reading, so it sees changes made since the last frame. Row 0 is the
  // bottom of the view.
  Color32 At(int x, int y) {
    cam_->Render();
    return rt_->Row(y)[x];
  }
  // Pixels whose red is lit: x0, y0, x1, y1 (inclusive); x0 > x1 when none.
  std::array<int, 4> LitBox() {
    cam_->Render();
    // The box starts inside out, so the first lit pixel sets all four edges and an unlit frame
    // leaves x0 at 64 and x1 at -1.
    std::array<int, 4> b{64, 64, -1, -1};
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x)
        if (rt_->Row(y)[x].r > 60) {
          b = {std::min(b[0], x), std::min(b[1], y), std::max(b[2], x), std::max(b[3], y)};
        }
    return b;
  }
  std::shared_ptr<RenderTexture> rt_;
  Camera* cam_ = nullptr;
};

TEST_F(WorldTextTest, TheAnchorPutsThatPointOfTheTextAtTheOrigin) {
  struct Case {
    TextAnchor anchor;
    bool right_of_origin, above_origin;
  };
  for (const Case& c :
       {Case{TextAnchor::LowerLeft, true, true}, Case{TextAnchor::UpperRight, false, false},
        Case{TextAnchor::UpperLeft, true, false}}) {
    SCOPED_TRACE(int(c.anchor));
    WorldText* t = Label("Hi");
    t->anchor = c.anchor;
    const auto b = LitBox();
    ASSERT_LE(b[0], b[2]);
    // The origin falls between columns 31 and 32, and each bound leaves one pixel of slack. Both
    // edges are checked: a text spread across the origin would fail one of the two whichever side
    // is expected.
    EXPECT_EQ(b[0] >= 31, c.right_of_origin);
    EXPECT_EQ(b[2] <= 32, !c.right_of_origin);
    EXPECT_EQ(b[1] >= 31, c.above_origin);
    EXPECT_EQ(b[3] <= 32, !c.above_origin);
    // The next label must be alone in the view, since LitBox measures everything that is red.
    DestroyImmediate(t->gameObject());
  }
  // Centred: lit on both sides of the origin.
  Label("Hi");
  const auto b = LitBox();
  EXPECT_LT(b[0], 32);
  EXPECT_GT(b[2], 32);
}

TEST_F(WorldTextTest, TheCharacterSizeAndTheObjectsScaleSizeTheText) {
  WorldText* t = Label("Hi");
  const auto one = LitBox();
  t->characterSize = 2.0f / 32;
  const auto two = LitBox();
  // The box is inclusive, hence the + 1 for a width. Three pixels of tolerance allow for edges
  // that round differently at the two sizes.
  EXPECT_NEAR(two[2] - two[0] + 1, 2 * (one[2] - one[0] + 1), 3);
  // Back to the first character size, so that the doubling now comes from the object's scale
  // alone.
  t->characterSize = 1.0f / 32;
  t->transform()->SetLocalScale({2, 2, 1});
  const auto scaled = LitBox();
  EXPECT_NEAR(scaled[2] - scaled[0], two[2] - two[0], 1);
}

TEST_F(WorldTextTest, ItIsDrawnInItsColourAndAlphaBetweenSpritesBySortingOrder) {
  WorldText* t = Label("\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88");  // full blocks
  t->characterSize = 2.0f / 32;
  t->color = Color(1, 0, 0, 0.5f);
  t->sortingOrder = 1;
  Block({0, 0, -5}, 2, 2, Color(0, 0, 1, 1), 0);     // nearer, but lower in the order
  // Spans x 0 to 1, which is columns 32 to 63, so the sample at column 48 lies in its middle.
  Block({0.5f, 0, -5}, 1, 2, Color(0, 1, 0, 1), 2);  // in front on the right half
  const auto b = LitBox();
  ASSERT_LE(b[0], b[2]);
  // LitBox looks at red only, so the blue and green sprites do not widen the box, and its middle
  // row runs through the text.
  const int y = (b[1] + b[3]) / 2;
  // Left of the centre: half red over the blue sprite.
  const Color32 left = At(std::max(b[0] + 2, 20), y);
  // Red at alpha 0.5 over opaque blue leaves about 127.5 in each of the two channels; the
  // tolerance covers the rounding.
  EXPECT_NEAR(left.r, 128, 2);
  EXPECT_NEAR(left.b, 127, 2);
  EXPECT_EQ(left.g, 0);
  // Right half: the green sprite covers the text.
  EXPECT_EQ(At(48, y), (Color32{0, 255, 0, 255}));
}

TEST_F(WorldTextTest, OnlyAChangedTextOrSettingIsLaidOutAgain) {
  WorldText* t = Label("123456");
  cam_->Render();
  cam_->Render();
  EXPECT_EQ(t->layoutCount(), 1);
  // Assigning an equal string or another colour must not count as a change of layout.
  t->text = "123456";
  t->color = Color(0, 1, 0, 1);
  cam_->Render();
  EXPECT_EQ(t->layoutCount(), 1);
  t->text = "123457";
  cam_->Render();
  EXPECT_EQ(t->layoutCount(), 2);
  t->anchor = TextAnchor::LowerRight;
  cam_->Render();
  EXPECT_EQ(t->layoutCount(), 3);
}

TEST_F(WorldTextTest, ALabelDrawnFromItsGlyphRunHasThePixelsOfItsGlyphsDrawnOneByOne) {
  struct Case {
    const char* name;
    Vector3 at;
    float angle = 0;
    Color color = Color::white();
    Color material = Color::white();
    Color background = Color(0, 0, 0, 1);
  };
  const float px = 1.0f / 32;
  // Offsets are in pixels, so the cases cover whole and fractional positions, blending with the
  // label's, the material's and the target's alpha, clipping at the left and top edges, and
  // rotation.
  for (const Case& c : {
           Case{"whole pixels", {0, 0, 0}},
           Case{"between pixels", {0.37f * px, -0.81f * px, 0}, 0, Color(1, 0.5f, 0.2f, 1)},
           Case{"translucent", {0.5f * px, 0.25f * px, 0}, 0, Color(0.2f, 0.9f, 1, 0.6f)},
           Case{"material colour", {-3.3f * px, 2.1f * px, 0}, 0, Color(1, 1, 1, 0.8f),
                Color(0.5f, 1, 0.7f, 0.9f)},
           Case{"transparent target", {0.1f * px, 0, 0}, 0, Color(0, 1, 0, 0.7f), Color::white(),
                Color(0.3f, 0.2f, 0.1f, 0.4f)},
           Case{"cut by the edge", {-0.9f, 0.95f, 0}, 0, Color(1, 0, 0, 1)},
           Case{"turned", {0, 0, 0}, 20, Color(1, 1, 0, 1)},
       }) {
    SCOPED_TRACE(c.name);
    cam_->backgroundColor = c.background;
    // Lies behind the text by its order of -1 and covers only part of the view, so glyph edges
    // blend over both the sprite and the background.
    Block({0.4f, -0.3f, 1}, 0.9f, 0.7f, Color(0.1f, 0.3f, 0.9f, 1), -1);
    WorldText* t = Label("Wave 7, AV!");
    t->characterSize = 1.2f / 32;
    t->transform()->SetPosition(c.at);
    t->transform()->SetEulerAngles({0, 0, c.angle});
    t->color = c.color;
    if (!(c.material == Color::white())) {
      // The material is copied before it is tinted, because other labels may share the original.
      auto m = std::make_shared<Material>(*t->sharedMaterial());
      m->SetColor(c.material);
      t->SetSharedMaterial(m);
    }
    // The frame drawn without fast paths is the reference for the three that follow.
    Rasterizer::options().fast_paths = false;
    const std::vector<Color32> want = Frame();
    Rasterizer::ResetOptions();
    EXPECT_EQ(Frame(), want);  // glyph by glyph
    EXPECT_EQ(Frame(), want);  // the run made
    EXPECT_EQ(Frame(), want);  // the run kept
    // Three frames with fast paths draw the run once and then reuse it; a turned label never gets
    // one.
    EXPECT_EQ(t->runDrawCount(), c.angle == 0 ? 1 : 0);
    for (auto* o : SceneObject::FindObjectsOfType<SpriteRenderer>()) DestroyImmediate(o->gameObject());
    DestroyImmediate(t->gameObject());
  }
}

TEST_F(WorldTextTest, BetweenPixelsALabelHasThePixelsOfOneOnWholePixelsMovedByWholePixels) {
  const float px = 1.0f / 32;
  WorldText* t = Label("AV7,");  // well inside the view
  t->color = Color(1, 0.8f, 0.3f, 1);
  // The label at the origin is the reference that every moved frame is compared with.
  const std::vector<Color32> whole = Frame();
  for (Vector2 at : {Vector2{0.37f, -0.81f}, Vector2{0.5f, 0.25f}, Vector2{-1.49f, 2.6f}}) {
    SCOPED_TRACE(::testing::Message() << at.x << "," << at.y);
    t->transform()->SetPosition({at.x * px, at.y * px, 0});
    for (bool fast : {true, false}) {
      Rasterizer::options().fast_paths = fast;
      const std::vector<Color32> moved = Frame();
      Rasterizer::ResetOptions();
      // The expected shift is the offset rounded to the nearest pixel, halves away from zero:
      // (0.37, -0.81) moves by (0, -1), (0.5, 0.25) by (1, 0) and (-1.49, 2.6) by (-1, 3).
      const int dx = int(std::lround(at.x)), dy = int(std::lround(at.y));
      int differ = 0;
      for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
          // Looks up where this pixel was before the move. A source outside the view counts as the
          // opaque black background.
          const int sx = x - dx, sy = y - dy;
          const Color32 want = sx >= 0 && sx < 64 && sy >= 0 && sy < 64
                                   ? whole[size_t(sy) * 64 + size_t(sx)]
                                   : Color32{0, 0, 0, 255};
          differ += !(moved[size_t(y) * 64 + size_t(x)] == want);
        }
      EXPECT_EQ(differ, 0) << (fast ? "from its glyph run" : "glyph by glyph");
    }
  }
}

TEST_F(WorldTextTest, TheGlyphRunIsDrawnAgainOnlyWhenTheTextColourOrPlaceChangesAndThenHolds) {
  WorldText* t = Label("123456");
  cam_->Render();
  EXPECT_EQ(t->runDrawCount(), 0);  // new this frame: glyph by glyph
  cam_->Render();
  cam_->Render();
  EXPECT_EQ(t->runDrawCount(), 1);
  t->color = Color(1, 0, 0, 1);
  // After a change the first frame draws glyph by glyph and the second, finding the label
  // unchanged, makes the run. That is why each change is followed by at least two renders.
  cam_->Render();
  cam_->Render();
  EXPECT_EQ(t->runDrawCount(), 2);
  t->text = "654321";
  cam_->Render();
  cam_->Render();
  EXPECT_EQ(t->runDrawCount(), 3);
  t->transform()->SetPosition({0.25f, 0, 0});
  cam_->Render();
  cam_->Render();
  // A third frame at the same place keeps the run, so the count rises by one only.
  cam_->Render();
  EXPECT_EQ(t->runDrawCount(), 4);
  // A counter changing every frame never makes a run.
  for (int i = 0; i < 5; ++i) {
    // The texts 100 to 104 differ from frame to frame, so no frame repeats the one before it.
    t->text = std::to_string(100 + i);
    cam_->Render();
  }
  EXPECT_EQ(t->runDrawCount(), 4);
  // Turned, the glyphs are drawn one by one every frame.
  t->transform()->SetEulerAngles({0, 0, 30});
  cam_->Render();
  cam_->Render();
  cam_->Render();
  EXPECT_EQ(t->runDrawCount(), 4);
  // Shows that the turned label is still drawn; with nothing lit this edge would be -1.
  EXPECT_GT(LitBox()[2], 0);
}

}  // namespace
