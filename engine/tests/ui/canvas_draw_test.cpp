// Interface draws that take a shortcut (plain fills, translucent colour boxes,
// scaled images drawn again from the rows kept of them) give the pixels of the
// rasterizer's own drawing of the same triangles.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/rasterizer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture2d.h"
#include "engine/ui/gl.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

class CanvasDrawTest : public uitest::UiTest {
 protected:
  void TearDown() override {
    // The options are shared by the whole program, so a test that stops with fast_paths off must
    // not pass that on.
    Rasterizer::ResetOptions();
    UiTest::TearDown();
  }
  // One frame drawn over the pattern.
  std::vector<Color32> Frame() {
    // The pattern is laid down again before each frame. Otherwise translucent draws would pile up
    // and two equal frames would differ.
    Pattern(Graphics::screen());
    Step();
    const Texture& s = Graphics::screen();
    // Copies the screen in one piece from row 0, which relies on the rows lying one after another
    // with no gap.
    return std::vector<Color32>(s.Row(0), s.Row(0) + size_t(s.width()) * size_t(s.height()));
  }
  // A busy opaque-and-translucent pattern, so every blend shows.
  static void Pattern(Texture& t) {
    // A fixed seed gives the same pattern on every call, which the comparisons need. The
    // multiplication wraps at 32 bits, as unsigned arithmetic allows.
    uint32_t s = 12345;
    for (int y = 0; y < t.height(); ++y)
      for (int x = 0; x < t.width(); ++x) {
        s = s * 1103515245u + 12345u;
        // Every third pixel along a row gets an alpha from the generator and the others are
        // opaque.
        const uint8_t a = (x + y) % 3 == 0 ? uint8_t(s >> 24) : 255;
        t.Row(y)[x] = {uint8_t(s >> 8), uint8_t(s >> 16), uint8_t(x * 7 + y), a};
      }
  }
};

struct BoxCase {
  const char* name;
  Vector2 corners[4];  // drawn in this order as one quad
  Color color;
};

TEST_F(CanvasDrawTest, ColourBoxesGiveTheRasterizersPixels) {
  // Corners are in pixels. The shapes cover whole and split pixels, both windings, boxes reaching
  // past the screen and a quad that is no upright box. An alpha of 0.003 is about 0.77 of 255,
  // less than one full step, so rounding decides the result there.
  const BoxCase cases[] = {
      {"translucent, whole pixels", {{100, 100}, {100, 300}, {400, 300}, {400, 100}},
       {0.1f, 0.2f, 0.9f, 0.5f}},
      {"translucent white", {{10, 20}, {10, 60}, {90, 60}, {90, 20}}, {1, 1, 1, 0.5f}},
      {"sub-pixel edges", {{10.3f, 5.6f}, {10.3f, 80.49f}, {200.5f, 80.49f}, {200.5f, 5.6f}},
       {0.8f, 0.3f, 0.1f, 0.37f}},
      {"one pixel wide", {{50.5f, 10}, {50.5f, 200}, {51.5f, 200}, {51.5f, 10}},
       {0, 0, 0, 0.8f}},
      {"other winding", {{300, 40}, {620, 40}, {620, 9}, {300, 9}}, {0.5f, 1, 0.25f, 0.1f}},
      {"larger than the screen", {{-700, -300}, {-700, 1000}, {1500, 1000}, {1500, -300}},
       {0, 0, 0, 0.42f}},
      {"wider than a texture row", {{-4000, 50}, {-4000, 90}, {3000, 90}, {3000, 50}},
       {0.3f, 0.3f, 0.3f, 0.6f}},
      {"nearly transparent", {{0, 0}, {0, 768}, {1024, 768}, {1024, 0}}, {1, 0, 0, 0.003f}},
      {"opaque", {{20.25f, 30}, {20.25f, 70}, {60.75f, 70}, {60.75f, 30}}, {0.2f, 0.4f, 0.6f, 1}},
      {"turned", {{500, 100}, {450, 200}, {550, 250}, {600, 150}}, {0.9f, 0.9f, 0.2f, 0.5f}},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    Texture& screen = Graphics::screen();
    Pattern(screen);
    auto want = Texture2D::Create(screen.width(), screen.height());
    // Both pictures start from the same pattern, since a translucent box depends on what lies
    // under it.
    for (int y = 0; y < screen.height(); ++y)
      std::copy(screen.Row(y), screen.Row(y) + screen.width(), want->Row(y));
    engine::DrawList list;
    for (const Vector2& p : c.corners) {
      RasterVertex v;
      v.x = p.x;
      v.y = p.y;
      v.color = c.color;
      list.vertices.push_back(v);
    }
    // Two triangles that share the edge between corners 0 and 2 cover the quad.
    list.indices = {0, 1, 2, 2, 3, 0};
    Rasterizer::Draw(*want, {0, 0, want->width(), want->height()}, list,
                     *Graphic::defaultMaterial());

    // Makes GL coordinates mean screen pixels, so the corners can be used unchanged from the draw
    // above.
    GL::LoadPixelMatrix();
    GL::Begin(GL::QUADS);
    GL::Color(c.color);
    for (const Vector2& p : c.corners) GL::Vertex3(p.x, p.y, 0);
    GL::End();

    // Counts all differing pixels but reports just the first three, to keep a failing run
    // readable.
    int differ = 0;
    for (int y = 0; y < screen.height(); ++y)
      for (int x = 0; x < screen.width(); ++x)
        if (!(screen.Row(y)[x] == want->Row(y)[x]) && differ++ < 3)
          ADD_FAILURE() << "pixel " << x << "," << y;
    EXPECT_EQ(differ, 0);
  }
}

struct ImageCase {
  const char* name;
  int tex_w, tex_h;
  Rect sprite_rect;  // in texels; empty for the whole texture
  Vector2 pos, size;
  Color color = Color::white();
  FilterMode filter = FilterMode::Bilinear;
  bool masked = false;  // under a mask that cuts it
};

// Draws each image with the shortcuts off for the wanted picture, then repeatedly with them on.
// The comparison is exact, so a difference of one step in one channel fails.
TEST_F(CanvasDrawTest, ScaledImagesDrawnFromTheirKeptPixelsGiveTheScaledDrawsPixels) {
  const ImageCase cases[] = {
      {"enlarged between pixels", 16, 12, {}, {13.37f, -21.5f}, {100.3f, 77.7f}},
      {"made smaller", 64, 64, {}, {-200.25f, 100.6f}, {23, 19}},
      {"tinted and translucent", 20, 20, {}, {0.4f, 0.7f}, {150, 130},
       Color(0.8f, 0.5f, 1, 0.6f)},
      {"point filtered", 10, 6, {}, {300.5f, -250.2f}, {97, 55}, Color::white(),
       FilterMode::Point},
      {"part of the texture", 32, 32, {4, 2, 12, 9}, {-320, -100.3f}, {60.6f, 45}},
      {"off the screen's edge", 16, 16, {}, {500, 0}, {100, 100}},
      {"cut by a mask", 16, 16, {}, {0, 0}, {120, 120}, Color::white(), FilterMode::Bilinear,
       true},
  };
  for (const ImageCase& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas* canvas = MakeCanvas();
    Transform* parent = canvas->transform();
    if (c.masked) {
      // The mask is 90 by 70 and the image 120 by 120, so part of the image is cut away.
      RectTransform* mask = Box("mask", parent, {10, 10}, {90, 70});
      mask->gameObject()->AddComponent<RectMask2D>();
      parent = mask->transform();
    }
    auto tex = Texture2D::Create(c.tex_w, c.tex_h);
    tex->filterMode = c.filter;
    uint32_t seed = 99;
    for (int y = 0; y < c.tex_h; ++y)
      for (int x = 0; x < c.tex_w; ++x) {
        seed = seed * 1664525u + 1013904223u;
        // Mixes clear, partly clear and opaque texels: (1, 2) gives 5 % 5 = 0 and is clear, (3, 0)
        // takes the low byte of the seed, and (1, 0) is opaque.
        const uint8_t a = (x + 2 * y) % 5 == 0 ? 0 : (x % 3 == 0 ? uint8_t(seed) : 255);
        tex->SetPixel32(x, y, {uint8_t(seed >> 8), uint8_t(seed >> 16), uint8_t(seed >> 24), a});
      }
    tex->Apply();
    // A width of 0 is how a case asks for the whole texture.
    const Rect r = c.sprite_rect.width > 0 ? c.sprite_rect
                                            : Rect(0, 0, float(c.tex_w), float(c.tex_h));
    auto* img = Box("image", parent, c.pos, c.size)->gameObject()->AddComponent<Image>();
    img->sprite = Sprite::Create(tex, r, {0.5f, 0.5f}, 100);
    img->color = c.color;
    // With the shortcuts off, Frame gives the reference picture; the options are reset before the
    // frames under test.
    Rasterizer::options().fast_paths = false;
    std::vector<Color32> want = Frame();
    Rasterizer::ResetOptions();
    // It takes three equal frames to reach the reuse: one drawn directly, one whose pixels are
    // kept, and one drawn from them. A single comparison would miss the last two.
    EXPECT_TRUE(Frame() == want) << "drawn directly";
    EXPECT_TRUE(Frame() == want) << "its pixels kept";
    EXPECT_TRUE(Frame() == want) << "from its kept pixels";
    // A changed texture is not drawn from the pixels kept of the old one.
    for (int x = 0; x < c.tex_w; ++x) tex->SetPixel32(x, c.tex_h / 2, {255, 0, 0, 200});
    tex->Apply();
    const std::vector<Color32> changed = Frame();
    // This frame's result is not needed; it moves the image on so that the next one can come from
    // newly kept pixels.
    Frame();
    const std::vector<Color32> kept_again = Frame();
    Rasterizer::options().fast_paths = false;
    // The reference is drawn again because the texture has changed since the first one.
    want = Frame();
    Rasterizer::ResetOptions();
    EXPECT_TRUE(changed == want) << "the frame the texture changed";
    EXPECT_TRUE(kept_again == want) << "kept again";
    // Removes this case's canvas, so the next case's frames show its own image alone.
    DestroyImmediate(canvas->gameObject());
  }
}

}  // namespace
