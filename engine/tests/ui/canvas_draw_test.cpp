// Interface draws that take a shortcut (plain fills, translucent colour boxes)
// give the pixels of the rasterizer's own drawing of the same triangles.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/rasterizer.h"
#include "engine/render/texture2d.h"
#include "engine/ui/gl.h"
#include "engine/ui/graphic.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

class CanvasDrawTest : public uitest::UiTest {
 protected:
  // A busy opaque-and-translucent pattern, so every blend shows.
  static void Pattern(Texture& t) {
    uint32_t s = 12345;
    for (int y = 0; y < t.height(); ++y)
      for (int x = 0; x < t.width(); ++x) {
        s = s * 1103515245u + 12345u;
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
    list.indices = {0, 1, 2, 2, 3, 0};
    Rasterizer::Draw(*want, {0, 0, want->width(), want->height()}, list,
                     *Graphic::defaultMaterial());

    GL::LoadPixelMatrix();
    GL::Begin(GL::QUADS);
    GL::Color(c.color);
    for (const Vector2& p : c.corners) GL::Vertex3(p.x, p.y, 0);
    GL::End();

    int differ = 0;
    for (int y = 0; y < screen.height(); ++y)
      for (int x = 0; x < screen.width(); ++x)
        if (!(screen.Row(y)[x] == want->Row(y)[x]) && differ++ < 3)
          ADD_FAILURE() << "pixel " << x << "," << y;
    EXPECT_EQ(differ, 0);
  }
}

}  // namespace
