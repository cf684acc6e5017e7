#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/rasterizer.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "engine/render/texture2d.h"

namespace {

using namespace engine;

// Counts how often each pixel is drawn: additive white at alpha 1/255 on a
// black target adds one level per cover.
class CoverCount : public ::testing::Test {
 protected:
  CoverCount() : rt(16, 16) {
    rt.Fill({0, 0, 0, 255});
    mat.SetColor(Color(1, 1, 1, 1.0f / 255.0f));
    Texture2D::whiteTexture();
    mat.SetMainTexture(Texture2D::whiteTexture());
  }
  void Tri(Vector2 a, Vector2 b, Vector2 c) {
    list.vertices.clear();
    list.indices.clear();
    for (Vector2 p : {a, b, c}) {
      RasterVertex v;
      v.x = p.x;
      v.y = p.y;
      list.vertices.push_back(v);
    }
    list.indices = {0, 1, 2};
    Rasterizer::Draw(rt, {0, 0, 16, 16}, list, mat);
  }
  int Count(int x, int y) const { return rt.Row(y)[x].r; }
  RenderTexture rt;
  Material mat{"Custom/Additive"};
  DrawList list;
};

TEST_F(CoverCount, FanAroundAPointCoversEveryPixelExactlyOnce) {
  // Twelve triangles around a centre; edges at odd angles and through centres.
  const Vector2 c{8, 8};
  const int n = 12;
  for (int i = 0; i < n; ++i) {
    float a0 = 2 * kPi * i / n, a1 = 2 * kPi * (i + 1) / n;
    Tri(c, {c.x + 20 * std::cos(a0), c.y + 20 * std::sin(a0)},
        {c.x + 20 * std::cos(a1), c.y + 20 * std::sin(a1)});
  }
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(Count(x, y), 1) << x << "," << y;
}

TEST_F(CoverCount, TopLeftRuleOwnsCentresOnEdges) {
  // A square split along its diagonal with every edge through pixel centres:
  // centres 2.5..5.5 in x and y lie on the outline.
  Tri({2.5f, 2.5f}, {5.5f, 2.5f}, {5.5f, 5.5f});
  Tri({2.5f, 2.5f}, {5.5f, 5.5f}, {2.5f, 5.5f});
  // Left (x = 2) and top (y = 5) edges are in, right (x = 5) and bottom (y = 2) out.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      int want = (x >= 2 && x <= 4 && y >= 3 && y <= 5) ? 1 : 0;
      ASSERT_EQ(Count(x, y), want) << x << "," << y;
    }
}

TEST_F(CoverCount, QuadsDrawnWholeCoverWhatTheirTrianglesCover) {
  // Rectangles sent as one six-index list take the rectangle path; the
  // coverage must equal that of their two triangles drawn one by one.
  struct Case {
    float x0, y0, x1, y1;
    std::vector<uint32_t> idx;
  } cases[] = {
      {2.5f, 2.5f, 5.5f, 5.5f, {0, 1, 2, 0, 2, 3}},
      {0.3f, 1.7f, 9.2f, 4.5f, {0, 3, 1, 0, 2, 3}},     // the particle order
      {-3.0f, 10.5f, 4.5f, 20.0f, {1, 2, 3, 1, 3, 0}},  // clipped by the target
      {1.0f, 1.0f, 6.0f, 6.0f, {0, 1, 2, 0, 1, 3}},     // overlapping pair: twice in the middle
  };
  for (const auto& c : cases) {
    RenderTexture whole(16, 16), split(16, 16);
    whole.Fill({0, 0, 0, 255});
    split.Fill({0, 0, 0, 255});
    DrawList l;
    const bool particle = c.idx[1] == 3;
    for (int k = 0; k < 4; ++k) {
      RasterVertex v;
      int corner = particle ? k : (k == 0 ? 0 : k == 1 ? 1 : k == 2 ? 3 : 2);  // bl br tr tl
      v.x = (corner & 1) ? c.x1 : c.x0;
      v.y = (corner & 2) ? c.y1 : c.y0;
      l.vertices.push_back(v);
    }
    l.indices = c.idx;
    Rasterizer::Draw(whole, {0, 0, 16, 16}, l, mat);
    for (int t = 0; t < 2; ++t) {
      DrawList one = l;
      one.indices.assign(c.idx.begin() + 3 * t, c.idx.begin() + 3 * t + 3);
      Rasterizer::Draw(split, {0, 0, 16, 16}, one, mat);
    }
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        ASSERT_EQ(whole.Row(y)[x], split.Row(y)[x]) << c.x0 << " " << x << "," << y;
  }
}

TEST_F(CoverCount, WindingDoesNotMatterAndScissorClips) {
  Tri({0, 0}, {4, 4}, {4, 0});  // clockwise
  EXPECT_EQ(Count(3, 0), 1);
  EXPECT_EQ(Count(0, 3), 0);
  DrawList big;
  for (Vector2 p : {Vector2{-1e7f, -1e7f}, Vector2{1e7f, -1e7f}, Vector2{0, 1e7f}}) {
    RasterVertex v;
    v.x = p.x;
    v.y = p.y;
    big.vertices.push_back(v);
  }
  big.indices = {0, 1, 2, 0, 1, 7};  // the second triangle has a bad index
  Rasterizer::Draw(rt, {8, 8, 4, 4}, big, mat);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      int want = (x >= 8 && x < 12 && y >= 8 && y < 12) ? 1 : 0;
      if (x < 4 && y < 4 && x >= y) want += 1;  // the first, its diagonal included
      ASSERT_EQ(Count(x, y), want) << x << "," << y;
    }
}

}  // namespace
