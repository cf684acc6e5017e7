// The rasterizer's sprite spans (direct row copies, the scaled span at each
// SIMD level, the opaque store, skipped transparent draws) against the
// shader's own loop: the same inputs must give the same bits.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/rasterizer.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture2d.h"
#include "test_quad.h"

namespace {

using namespace engine;

constexpr int kTargetW = 2200, kTargetH = 3;

struct Case {
  int tex_w = 0;
  float x0 = 0, x1 = 0, y0 = 0, y1 = 0;  // quad in target pixels
  float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
  Color tint = Color::white();
  const char* shader = "Sprites/Default";
  int target_h = kTargetH;
  float skew_v = 0;  // v grows by this across the quad: a turned sprite
  std::function<void(Material&)> material;  // more properties
};

class SpanPaths : public ::testing::Test {
 protected:
  void TearDown() override { Rasterizer::ResetOptions(); }

  static std::shared_ptr<Texture2D> RandomTexture(std::mt19937& rng, int w, int h, bool opaque,
                                                  bool white = false) {
    auto t = Texture2D::Create(w, h);
    std::uniform_int_distribution<int> byte(0, 255), kind(0, 5), run(1, 24);
    int k = 0, left = 0;
    for (int i = 0; i < w * h; ++i) {
      Color32 c{uint8_t(byte(rng)), uint8_t(byte(rng)), uint8_t(byte(rng)), 255};
      if (!opaque) {
        // Runs of equal alpha (the vector paths, wholly transparent or opaque
        // groups) mixed with every other case.
        if (left-- <= 0) {
          k = kind(rng);
          left = run(rng);
        }
        c.a = k == 0 ? 0 : (k == 1 ? uint8_t(byte(rng)) : (k == 2 ? 128 : 255));
      }
      if (white && c.a > 0) c.r = c.g = c.b = 255;  // a glyph atlas: only alpha varies
      t->mutableData()[i] = c;
    }
    t->Apply();
    return t;
  }

  static std::vector<Color32> RandomTarget(std::mt19937& rng, bool opaque, int h = kTargetH) {
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<Color32> px(size_t(kTargetW) * h);
    for (auto& c : px)
      c = {uint8_t(byte(rng)), uint8_t(byte(rng)), uint8_t(byte(rng)),
           opaque || byte(rng) < 128 ? uint8_t(255) : uint8_t(byte(rng))};
    return px;
  }

  // Draws the case over `start` and returns the target's pixels.
  static std::vector<Color32> Draw(const Case& c, const std::shared_ptr<Texture2D>& tex,
                                   const std::vector<Color32>& start) {
    RenderTexture rt(kTargetW, c.target_h);
    std::copy(start.begin(), start.end(), rt.mutableData());
    Material m(c.shader);
    m.SetMainTexture(tex);
    if (c.material) c.material(m);
    DrawList l;
    engine::testing::AddQuad(l, {c.x0, c.y0, c.x1, c.y1, c.u0, c.u1, c.v0, c.v1, c.skew_v}, c.tint,
                             [](int, RasterVertex& v) {
                               v.lx = v.x / 400.0f - 1.0f;  // local positions for the mask
                               v.ly = v.y / 2.0f;
                             });
    Rasterizer::Draw(rt, {0, 0, kTargetW, c.target_h}, l, m);
    return std::vector<Color32>(rt.data(), rt.data() + start.size());
  }

  // The shader loop's pixels against the fast paths' at `level`.
  static void ExpectSameBits(const Case& c, const std::shared_ptr<Texture2D>& tex,
                             const std::vector<Color32>& start, SimdLevel level,
                             const std::string& what) {
    Rasterizer::options().fast_paths = false;
    const std::vector<Color32> want = Draw(c, tex, start);
    Rasterizer::options().fast_paths = true;
    Rasterizer::options().simd = level;
    const std::vector<Color32> got = Draw(c, tex, start);
    Rasterizer::ResetOptions();
    int differ = 0, first = -1;
    for (size_t i = 0; i < want.size(); ++i)
      if (!(want[i] == got[i])) {
        if (first < 0) first = int(i);
        ++differ;
      }
    ASSERT_EQ(differ, 0) << what << ": first at x " << first % kTargetW << " row "
                         << first / kTargetW << " want " << int(want[first].r) << ","
                         << int(want[first].g) << "," << int(want[first].b) << ","
                         << int(want[first].a) << " got " << int(got[first].r) << ","
                         << int(got[first].g) << "," << int(got[first].b) << ","
                         << int(got[first].a);
  }

  // One draw of the list `l` over a w x h copy of `start`: the shader loop's
  // pixels against the fast paths' at every SIMD level.
  static void ExpectListSameBitsAtEveryLevel(const DrawList& l,
                                             const std::shared_ptr<Texture2D>& tex, int w, int h,
                                             const std::vector<Color32>& start,
                                             const std::string& what);
};

const SimdLevel kLevels[] = {SimdLevel::Avx2, SimdLevel::Sse2, SimdLevel::Scalar};
const char* LevelName(SimdLevel l) {
  return l == SimdLevel::Avx2 ? "avx2" : (l == SimdLevel::Sse2 ? "sse2" : "scalar");
}

// "texture 32x32 opaque bilinear clamp" and the like.
std::string Describe(int w, int h, bool opaque, bool white, FilterMode filter, bool repeat) {
  std::string out = "texture ";
  out += std::to_string(w);
  out += 'x';
  out += std::to_string(h);
  if (opaque) out += " opaque";
  if (white) out += " white";
  out += filter == FilterMode::Point ? " point" : " bilinear";
  out += repeat ? " repeat" : " clamp";
  return out;
}

void SpanPaths::ExpectListSameBitsAtEveryLevel(const DrawList& l,
                                               const std::shared_ptr<Texture2D>& tex, int w,
                                               int h, const std::vector<Color32>& start,
                                               const std::string& what) {
  auto draw = [&] {
    RenderTexture rt(w, h);
    std::copy(start.begin(), start.end(), rt.mutableData());
    Material m("Sprites/Default");
    m.SetMainTexture(tex);
    Rasterizer::Draw(rt, {0, 0, w, h}, l, m);
    return std::vector<Color32>(rt.data(), rt.data() + start.size());
  };
  Rasterizer::options().fast_paths = false;
  const std::vector<Color32> want = draw();
  for (SimdLevel level : kLevels) {
    Rasterizer::options().fast_paths = true;
    Rasterizer::options().simd = level;
    const std::vector<Color32> got = draw();
    int differ = 0, first = -1;
    for (size_t i = 0; i < want.size(); ++i)
      if (!(want[i] == got[i])) {
        if (first < 0) first = int(i);
        ++differ;
      }
    EXPECT_EQ(differ, 0) << LevelName(level) << " " << what << ": first at x " << first % w
                         << " row " << first / w;
  }
  Rasterizer::ResetOptions();
}

TEST_F(SpanPaths, WideScaledSpritesGiveTheShaderLoopsBitsAtEverySimdLevel) {
  std::mt19937 rng(1234);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (const char* shader : {"Sprites/Default", "Hidden/BlitCopy"})
  for (FilterMode filter : {FilterMode::Point, FilterMode::Bilinear})
    for (bool repeat : {false, true})
      for (int round = 0; round < 12; ++round) {
        Case c;
        c.shader = shader;
        c.tex_w = 1000 + int(unit(rng) * 1048);
        auto tex = RandomTexture(rng, c.tex_w, 4, round % 4 == 3);
        tex->filterMode = filter;
        tex->wrapMode = repeat ? TextureWrapMode::Repeat : TextureWrapMode::Clamp;
        // Scales around 1 and 2 and far from them, some mirrored; spans of 1-2k pixels.
        const float scales[] = {1.0f, 2.0f, 0.5f, 1.0f + 1e-5f, 0.73f, 1.37f};
        float width = std::min(2150.0f, c.tex_w * scales[round % 6]);
        c.x0 = 20.0f + unit(rng) * 20.0f;
        if (round % 3 == 0) c.x0 = float(int(c.x0));  // whole pixels, as most sprites sit
        c.x1 = c.x0 + width;
        c.y0 = 0.0f;
        c.y1 = 3.0f;
        if (round % 5 == 4) std::swap(c.u0, c.u1);  // flipped
        if (repeat) {
          c.u0 -= 0.3f;
          c.u1 += 0.2f;
        }
        const Color32 tints[] = {
            {255, 255, 255, 255}, {200, 100, 50, 255}, {255, 255, 255, 128}, {90, 250, 170, 33}};
        c.tint = tints[round % 4].ToColor();
        const bool opaque_target = round % 2 == 0;
        const std::vector<Color32> start = RandomTarget(rng, opaque_target);
        for (SimdLevel level : kLevels)
          ExpectSameBits(c, tex, start, level,
                         std::string(LevelName(level)) + " " + shader +
                             (filter == FilterMode::Point ? " point" : " bilinear") +
                             (repeat ? " repeat" : " clamp") + " round " + std::to_string(round) +
                             " width " + std::to_string(c.tex_w));
      }
}

TEST_F(SpanPaths, EnlargedAndShrunkOpaqueTexturesGiveTheShaderLoopsBitsOnEveryRow) {
  // Rows of the texture are weighted across once and kept for the next
  // output rows that read them: many rows, both ways, several draws.
  std::mt19937 rng(77);
  struct Scale {
    float x, y;
  };
  for (bool repeat : {false, true})
    for (Scale k : {Scale{2, 2}, Scale{2.37f, 3.1f}, Scale{0.6f, 0.45f}, Scale{1.3f, 0.8f}}) {
      Case c;
      c.tex_w = 301;
      auto tex = RandomTexture(rng, c.tex_w, 37, true);
      tex->filterMode = FilterMode::Bilinear;
      tex->wrapMode = repeat ? TextureWrapMode::Repeat : TextureWrapMode::Clamp;
      c.target_h = 120;
      c.x0 = 7.3f;
      c.x1 = c.x0 + 301 * k.x;
      c.y0 = 1.6f;
      c.y1 = std::min(119.0f, c.y0 + 37 * k.y);
      if (repeat) {
        c.v0 = -0.4f;
        c.v1 = 1.3f;
      }
      for (Color tint : {Color::white(), Color(0.8f, 0.3f, 1, 1), Color(1, 1, 1, 0.6f)}) {
        c.tint = tint;
        const std::vector<Color32> start = RandomTarget(rng, true, c.target_h);
        for (SimdLevel level : kLevels)
          ExpectSameBits(c, tex, start, level,
                         std::string(LevelName(level)) + " scale " + std::to_string(k.x) + " x " +
                             std::to_string(k.y) + (repeat ? " repeat" : " clamp"));
      }
    }
}

TEST_F(SpanPaths, TexturesWhiteWhereVisibleGiveTheShaderLoopsBitsAtEverySimdLevel) {
  std::mt19937 rng(606);
  for (int round = 0; round < 8; ++round) {
    Case c;
    c.tex_w = 640;
    auto tex = RandomTexture(rng, c.tex_w, 4, false, true);
    if (round == 7) tex->SetPixel32(5, 1, {254, 255, 255, 40});  // one coloured texel
    tex->filterMode = FilterMode::Bilinear;
    ASSERT_EQ(tex->VisibleTexelsAreWhite(), round != 7);
    const float scales[] = {1.0f, 1.63f, 0.7f, 2.0f};
    c.x0 = 9.4f + float(round);
    c.x1 = c.x0 + c.tex_w * scales[round % 4];
    c.y1 = 3.0f;
    c.tint = round % 2 ? Color(0.1f, 0.2f, 0.9f, 0.8f) : Color::white();
    const std::vector<Color32> start = RandomTarget(rng, round % 3 != 1);
    for (SimdLevel level : kLevels)
      ExpectSameBits(c, tex, start, level,
                     std::string(LevelName(level)) + " round " + std::to_string(round));
    c.shader = "Hidden/BlitCopy";  // written into an empty texture, as a label's glyphs are
    ExpectSameBits(c, tex, start, SimdLevel::Avx2, "copy, round " + std::to_string(round));
  }
}

// Particles and glyphs: small textures drawn a little larger or smaller at
// sub-pixel places, so the first and last pixels of each row sample past the
// texture's edge (read at the edge texel on a clamped texture), with spans
// shorter than one group of eight and textures a texel or two wide.
TEST_F(SpanPaths, SmallClampedSpritesGiveTheShaderLoopsBitsAtTheirEnds) {
  std::mt19937 rng(77);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (const char* shader : {"Sprites/Default", "Hidden/BlitCopy"})
    for (FilterMode filter : {FilterMode::Point, FilterMode::Bilinear})
      for (int round = 0; round < 40; ++round) {
        Case c;
        c.shader = shader;
        const int widths[] = {1, 2, 3, 7, 16, 32, 33};
        c.tex_w = widths[round % 7];
        auto tex = RandomTexture(rng, c.tex_w, 4, round % 5 == 4, round % 6 == 5);
        tex->filterMode = filter;
        const float scales[] = {0.5f, 0.47f, 1.0f, 1.5f, 3.3f, 0.8f};
        c.x0 = 10.0f + unit(rng) * 30.0f;
        c.x1 = c.x0 + std::max(0.6f, float(c.tex_w) * scales[round % 6]);
        c.y0 = unit(rng);
        c.y1 = c.y0 + 2.0f + unit(rng);
        if (round % 4 == 3) std::swap(c.u0, c.u1);  // mirrored
        const Color32 tints[] = {
            {255, 255, 255, 255}, {250, 120, 40, 255}, {255, 255, 255, 200}, {30, 90, 200, 128}};
        c.tint = tints[round % 4].ToColor();
        const std::vector<Color32> start = RandomTarget(rng, round % 3 != 2);
        for (SimdLevel level : kLevels)
          ExpectSameBits(c, tex, start, level,
                         std::string(LevelName(level)) + " " + shader +
                             (filter == FilterMode::Point ? " point" : " bilinear") + " round " +
                             std::to_string(round) + " width " + std::to_string(c.tex_w));
      }
}

// A particle system's draw: many small quads in one list, each in its own
// colour, at sub-pixel places and sizes of 1-16 pixels (rows shorter than a
// group, or one group and a few), drawn enlarged, shrunk, one to one and
// turned a little (a brush's stamps), reading past the texture's edges.
TEST_F(SpanPaths, ManySmallQuadsInOneDrawGiveTheShaderLoopsBitsAtEverySimdLevel) {
  constexpr int kW = 120, kH = 48;
  std::mt19937 rng(2024);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  struct Tex {
    int w, h;
    bool opaque;
  };
  for (Tex t : {Tex{8, 8, false}, Tex{12, 9, false}, Tex{32, 32, false}, Tex{32, 32, true},
                Tex{64, 48, false}, Tex{3, 5, false}})
    for (FilterMode filter : {FilterMode::Bilinear, FilterMode::Point})
      for (bool repeat : {false, true}) {
        auto tex = RandomTexture(rng, t.w, t.h, t.opaque);
        tex->filterMode = filter;
        tex->wrapMode = repeat ? TextureWrapMode::Repeat : TextureWrapMode::Clamp;
        DrawList l;
        for (int q = 0; q < 60; ++q) {
          // Mostly 1-16 pixels wide; now and then exactly the texture's
          // size at a whole pixel (a direct row copy).
          const bool whole = q % 7 == 0;
          const float w = whole ? float(t.w) : 1.0f + unit(rng) * 15.0f;
          const float h = whole ? float(t.h) : 1.0f + unit(rng) * 15.0f;
          float x = -4.0f + unit(rng) * (kW + 4), y = -4.0f + unit(rng) * (kH + 4);
          if (whole) {
            x = float(int(x));
            y = float(int(y));
          }
          const Color colours[] = {Color::white(), Color(1, 0.8f, 0.3f, 1),
                                   Color(0.6f, 0.85f, 1, 0.6f), Color(1, 1, 1, 0.3f)};
          const Color col = colours[q % 4];
          // Some turned a little: v changes along the rows.
          const float skew = q % 5 == 1 ? 0.1f + 0.4f * unit(rng) : 0.0f;
          engine::testing::AddQuad(l, {x, y, x + w, y + h, 0, 1, 0, 1, skew}, col);
        }
        std::uniform_int_distribution<int> byte(0, 255);
        std::vector<Color32> start(size_t(kW) * kH);
        const bool opaque_target = !repeat || filter == FilterMode::Point;
        for (auto& c : start)
          c = {uint8_t(byte(rng)), uint8_t(byte(rng)), uint8_t(byte(rng)),
               opaque_target || byte(rng) < 128 ? uint8_t(255) : uint8_t(byte(rng))};
        ExpectListSameBitsAtEveryLevel(l, tex, kW, kH, start,
                                       Describe(t.w, t.h, t.opaque, false, filter, repeat));
      }
}

// Short rows drawn together down a quad (particles, brush stamps): rows of
// 1-47 pixels (a few groups and a tail), textures shrunk to about half or a
// quarter or enlarged, at odd sub-pixel places, so row ends read past a
// clamped texture's edge and a group's texels may or may not fit one window.
TEST_F(SpanPaths, ShortRowsDownAQuadGiveTheShaderLoopsBitsAtEverySimdLevel) {
  constexpr int kW = 160, kH = 64;
  std::mt19937 rng(909);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  struct Tex {
    int w, h;
    bool opaque, white;
    float scale;  // quad size over texture size
  };
  for (Tex t : {Tex{32, 32, false, true, 0.5f}, Tex{32, 32, false, false, 0.5f},
                Tex{32, 32, true, false, 0.47f}, Tex{128, 128, true, false, 0.24f},
                Tex{128, 96, false, false, 0.3f}, Tex{20, 24, false, true, 1.7f},
                Tex{9, 40, false, false, 2.5f}})
    for (FilterMode filter : {FilterMode::Bilinear, FilterMode::Point})
      for (bool repeat : {false, true}) {
        auto tex = RandomTexture(rng, t.w, t.h, t.opaque, t.white);
        tex->filterMode = filter;
        tex->wrapMode = repeat ? TextureWrapMode::Repeat : TextureWrapMode::Clamp;
        DrawList l;
        for (int q = 0; q < 24; ++q) {
          const float jitter = 0.85f + 0.3f * unit(rng);
          const float w = std::min(47.0f, float(t.w) * t.scale * jitter);
          const float h = std::min(60.0f, float(t.h) * t.scale * jitter);
          const float x = -6.0f + unit(rng) * (kW - w + 12), y = -6.0f + unit(rng) * (kH - h + 12);
          const Color colours[] = {Color::white(), Color(1, 0.5f, 0.2f, 1),
                                   Color(0.3f, 0.6f, 1, 0.7f), Color(1, 1, 1, 0.4f)};
          const bool mirrored = q % 6 == 5;
          engine::testing::AddQuad(l, {x, y, x + w, y + h, mirrored ? 1.0f : 0.0f,
                                       mirrored ? 0.0f : 1.0f, 0, 1, 0},
                                   colours[q % 4]);
        }
        std::uniform_int_distribution<int> byte(0, 255);
        std::vector<Color32> start(size_t(kW) * kH);
        for (auto& c : start)
          c = {uint8_t(byte(rng)), uint8_t(byte(rng)), uint8_t(byte(rng)),
               repeat && byte(rng) < 64 ? uint8_t(byte(rng)) : uint8_t(255)};
        ExpectListSameBitsAtEveryLevel(l, tex, kW, kH, start,
                                       Describe(t.w, t.h, t.opaque, t.white, filter, repeat));
      }
}

TEST_F(SpanPaths, TurnedSpritesGiveTheShaderLoopsBitsAtEverySimdLevel) {
  // v changes along the rows: every pixel reads its own texel rows, some at
  // the texture's edges or past them.
  std::mt19937 rng(4321);
  for (FilterMode filter : {FilterMode::Point, FilterMode::Bilinear})
    for (bool repeat : {false, true})
      for (int round = 0; round < 8; ++round) {
        Case c;
        c.tex_w = 300 + 97 * round;
        auto tex = RandomTexture(rng, c.tex_w, 37, round % 4 == 3);
        tex->filterMode = filter;
        tex->wrapMode = repeat ? TextureWrapMode::Repeat : TextureWrapMode::Clamp;
        const float skews[] = {0.3f, -0.8f, 1e-6f, 0.05f};
        c.skew_v = skews[round % 4];
        c.x0 = 11.6f + float(round);
        c.x1 = c.x0 + c.tex_w * (round % 2 ? 1.7f : 0.6f);
        c.y0 = 0.3f;
        c.y1 = 3.0f;
        c.v0 = repeat ? -0.2f : 0.1f;
        c.v1 = repeat ? 1.1f : 0.6f;
        const Color32 tints[] = {
            {255, 255, 255, 255}, {200, 100, 50, 255}, {255, 255, 255, 128}, {90, 250, 170, 33}};
        c.tint = tints[(round / 2) % 4].ToColor();
        const std::vector<Color32> start = RandomTarget(rng, round % 3 != 0);
        for (SimdLevel level : kLevels)
          ExpectSameBits(c, tex, start, level,
                         std::string(LevelName(level)) +
                             (filter == FilterMode::Point ? " point" : " bilinear") +
                             (repeat ? " repeat" : " clamp") + " round " + std::to_string(round));
      }
}

// A texture one texel wide or high has no right or lower neighbour to read:
// turned draws and masks of such textures stay within their texels (the
// ASan build checks the reads) and give the shader loop's bits.
TEST_F(SpanPaths, TexturesOneTexelWideOrHighAreReadWithinTheirTexels) {
  std::mt19937 rng(77);
  const int sizes[][2] = {{1, 1}, {1, 6}, {6, 1}, {2, 2}};
  for (auto [w, h] : sizes)
    for (bool masked : {false, true})
      for (bool repeat : {false, true}) {
        auto tex = RandomTexture(rng, w, h, false);
        tex->filterMode = FilterMode::Bilinear;
        tex->wrapMode = repeat ? TextureWrapMode::Repeat : TextureWrapMode::Clamp;
        auto big = RandomTexture(rng, 64, 8, false);
        Case c;
        c.x0 = 3.3f;
        c.x1 = 140.7f;
        c.y1 = 3.0f;
        c.v0 = -0.3f;
        c.v1 = 1.4f;
        c.skew_v = 0.35f;  // turned: every lane reads its own texel rows
        c.tint = Color(0.8f, 1.0f, 0.6f, 0.9f);
        std::shared_ptr<Texture2D> drawn = tex;
        if (masked) {
          c.shader = "Masked/Mask";
          c.skew_v = 0;
          drawn = big;
          c.material = [tex](Material& m) {
            m.SetTexture("_MaskTex", tex);
            m.SetMatrix("_MaskMatrix", Matrix4x4::TRS({0.5f, 0.2f, 0}, Quaternion::Euler(0, 0, 15),
                                                      {0.5f, 0.8f, 1}));
          };
        }
        const std::vector<Color32> start = RandomTarget(rng, false);
        for (SimdLevel level : kLevels)
          ExpectSameBits(c, drawn, start, level,
                         std::string(LevelName(level)) + " " + std::to_string(w) + "x" +
                             std::to_string(h) + (masked ? " mask" : " turned") +
                             (repeat ? " repeat" : " clamp"));
      }
}

TEST_F(SpanPaths, MaskedSpritesGiveTheShaderLoopsBitsAtEverySimdLevel) {
  // The mask's unit square ends inside the spans; its texels are read whole
  // and at the texture's edges (wrapped by the sampler).
  std::mt19937 rng(31);
  auto mask = RandomTexture(rng, 97, 13, false);
  for (FilterMode mask_filter : {FilterMode::Point, FilterMode::Bilinear})
    for (int round = 0; round < 8; ++round) {
      Case c;
      c.shader = "Masked/Mask";
      c.tex_w = 700;
      auto tex = RandomTexture(rng, c.tex_w, 4, round % 3 == 2);
      tex->filterMode = round % 2 ? FilterMode::Bilinear : FilterMode::Point;
      c.x0 = 5.25f + float(round);
      c.x1 = c.x0 + (round % 4 == 1 ? 700.0f : 1650.0f);
      c.y1 = 3.0f;
      if (round % 4 == 3) c.skew_v = 0.4f;  // turned: the shader's own sampling
      c.tint = round % 3 == 0 ? Color::white() : Color(0.9f, 0.4f, 1.0f, 0.7f);
      mask->filterMode = mask_filter;
      mask->wrapMode = round % 2 ? TextureWrapMode::Repeat : TextureWrapMode::Clamp;
      const bool invert = round % 4 == 2;
      const bool bound = round != 5;
      c.material = [&](Material& m) {
        if (bound) m.SetTexture("_MaskTex", mask);
        m.SetMatrix("_MaskMatrix", Matrix4x4::TRS({0.6f, 0.3f, 0}, Quaternion::Euler(0, 0, 20),
                                                  {0.45f, 0.7f, 1}));
        m.SetInt("_Invert", invert ? 1 : 0);
      };
      const std::vector<Color32> start = RandomTarget(rng, round % 2 == 0);
      for (SimdLevel level : kLevels)
        ExpectSameBits(c, tex, start, level,
                       std::string(LevelName(level)) + " round " + std::to_string(round) +
                           (mask_filter == FilterMode::Point ? " point mask" : " bilinear mask"));
    }
}

TEST_F(SpanPaths, OneToOneSpritesGiveTheShaderLoopsBits) {
  // Direct row copies: at whole and half pixels, and just off them.
  std::mt19937 rng(99);
  for (FilterMode filter : {FilterMode::Point, FilterMode::Bilinear})
    for (float offset : {0.0f, 0.5f, 0.25f, 0.999f, 1e-4f})
      for (bool opaque : {false, true}) {
        Case c;
        c.tex_w = 2048;
        auto tex = RandomTexture(rng, c.tex_w, 3, opaque);
        tex->filterMode = filter;
        c.x0 = 40.0f + offset;
        c.x1 = c.x0 + 2048.0f;
        c.y0 = offset;
        c.y1 = offset + 3.0f;
        c.tint = opaque ? Color::white() : Color(0.5f, 1.0f, 0.8f, 0.9f);
        const std::vector<Color32> start = RandomTarget(rng, true);
        for (SimdLevel level : kLevels)
          ExpectSameBits(c, tex, start, level,
                         std::string(LevelName(level)) + " offset " + std::to_string(offset));
      }
}

TEST_F(SpanPaths, WholeSpritesDrawnAgainGiveTheShaderLoopsBitsAtEverySimdLevel) {
  // A texture drawn whole, one texel a pixel, a second time at one version
  // is drawn by its groups of wholly transparent, opaque and mixed texels
  // (small ones from their premultiplied mixed groups too), over opaque and
  // translucent targets, under white, opaque and translucent tints, and
  // again after its texels change.
  std::mt19937 rng(41);
  struct Size {
    int w, h;
  };
  for (Size size : {Size{203, 3}, Size{2048, 40}})
    for (FilterMode filter : {FilterMode::Point, FilterMode::Bilinear})
      for (Color tint : {Color::white(), Color(0.4f, 1.0f, 0.7f, 1.0f), Color(1, 1, 1, 0.6f)})
        for (bool opaque_target : {true, false}) {
          Case c;
          c.tex_w = size.w;
          c.target_h = size.h;
          auto tex = RandomTexture(rng, size.w, size.h, false);
          tex->filterMode = filter;
          c.x0 = 17.0f;
          c.x1 = c.x0 + float(size.w);
          c.y1 = float(size.h);
          c.tint = tint;
          const std::vector<Color32> start = RandomTarget(rng, opaque_target, size.h);
          const std::string what = std::to_string(size.w) + " wide, tint a " +
                                   std::to_string(tint.a) + (opaque_target ? "" : ", translucent");
          for (int round = 0; round < 2; ++round) {
            for (SimdLevel level : kLevels)
              for (int draw = 0; draw < 2; ++draw)
                ExpectSameBits(c, tex, start, level, what + ", " + LevelName(level));
            // New texels: the groups follow.
            auto fresh = RandomTexture(rng, size.w, size.h, false);
            std::copy(fresh->data(), fresh->data() + size_t(size.w) * size.h, tex->mutableData());
            tex->Apply();
          }
        }
}

TEST_F(SpanPaths, WholeSpritesOfLongRunsGiveTheShaderLoopsBitsAtEverySimdLevel) {
  // Long runs of side-by-side opaque, mixed and transparent groups, drawn
  // whole: soft discs (an opaque centre, a ring of one alpha, a blended rim)
  // of even and odd sizes, and rows of runs of every length from one group
  // to forty, starting anywhere.
  std::mt19937 rng(23);
  std::uniform_int_distribution<int> byte(0, 255);
  auto disc = [&](int size) {
    auto t = Texture2D::Create(size, size);
    const float r = size / 2.0f;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const float dx = x + 0.5f - r, dy = y + 0.5f - r, d = std::sqrt(dx * dx + dy * dy);
        const float a = std::clamp(r - d, 0.0f, 1.0f) * (d < r * 0.7f ? 1.0f : 0.8f);
        t->mutableData()[size_t(y) * size + x] = {uint8_t(byte(rng)), uint8_t(byte(rng)),
                                                  uint8_t(byte(rng)), uint8_t(a * 255)};
      }
    t->Apply();
    return t;
  };
  auto runs = [&](int w, int h) {
    auto t = Texture2D::Create(w, h);
    for (int y = 0; y < h; ++y) {
      const int len = 4 * (y % 40 + 1);  // texels a run
      for (int x = 0; x < w; ++x) {
        const int kind = ((x + 4 * y) / len) % 3;  // opaque, mixed, clear
        const uint8_t a = kind == 0 ? 255 : (kind == 1 ? uint8_t(1 + byte(rng) % 254) : 0);
        t->mutableData()[size_t(y) * w + x] = {uint8_t(byte(rng)), uint8_t(byte(rng)),
                                               uint8_t(byte(rng)), a};
      }
    }
    t->Apply();
    return t;
  };
  struct Shape {
    const char* name;
    std::shared_ptr<Texture2D> tex;
  };
  const Shape shapes[] = {{"disc 64", disc(64)},
                          {"disc 61", disc(61)},
                          {"disc 150", disc(150)},
                          {"runs 1000x80", runs(1000, 80)},
                          {"runs 518x40", runs(518, 40)}};
  for (const Shape& shape : shapes)
    for (Color tint : {Color::white(), Color(0.4f, 1.0f, 0.7f, 1.0f), Color(1, 1, 1, 0.5f)})
      for (bool opaque_target : {true, false}) {
        Case c;
        c.tex_w = shape.tex->width();
        c.target_h = shape.tex->height();
        c.x0 = 9.0f;
        c.x1 = c.x0 + float(c.tex_w);
        c.y1 = float(c.target_h);
        c.tint = tint;
        const std::vector<Color32> start = RandomTarget(rng, opaque_target, c.target_h);
        const std::string what = std::string(shape.name) + ", tint a " + std::to_string(tint.a) +
                                 (opaque_target ? "" : ", translucent");
        for (SimdLevel level : kLevels)
          for (int draw = 0; draw < 2; ++draw)  // the second by the groups
            ExpectSameBits(c, shape.tex, start, level, what + ", " + LevelName(level));
      }
}

TEST_F(SpanPaths, OpaqueTexturesGiveTheSamePixelsWithAndWithoutTheOpaquePath) {
  std::mt19937 rng(5);
  for (FilterMode filter : {FilterMode::Point, FilterMode::Bilinear})
    for (float scale : {1.0f, 2.0f, 0.6f, 1.7f}) {
      Case c;
      c.tex_w = 1024;
      auto tex = RandomTexture(rng, c.tex_w, 4, true);
      tex->filterMode = filter;
      c.x0 = 3.5f;
      c.x1 = c.x0 + 1024.0f * scale;
      c.y1 = 3.0f;
      for (Color tint : {Color::white(), Color(0.3f, 0.9f, 0.6f, 1.0f)}) {
        c.tint = tint;
        const std::vector<Color32> start = RandomTarget(rng, false);
        Rasterizer::options().opaque_path = false;
        const std::vector<Color32> blended = Draw(c, tex, start);
        Rasterizer::options().opaque_path = true;
        const std::vector<Color32> stored = Draw(c, tex, start);
        EXPECT_EQ(blended, stored) << "scale " << scale;
        ExpectSameBits(c, tex, start, SimdLevel::Avx2, "opaque, scale " + std::to_string(scale));
      }
    }
}

TEST_F(SpanPaths, ADrawWhoseTintIsTransparentLeavesTheTargetAsItWas) {
  std::mt19937 rng(8);
  auto tex = RandomTexture(rng, 512, 4, false);
  const std::vector<Color32> start = RandomTarget(rng, false);
  Case c;
  c.tex_w = 512;
  c.x0 = -3000.0f;  // a fade sprite scaled far past the screen
  c.x1 = 6000.0f;
  c.y0 = -10.0f;
  c.y1 = 10.0f;
  c.tint = Color(0, 0, 0, 0);
  EXPECT_EQ(Draw(c, tex, start), start);
  Rasterizer::options().fast_paths = false;
  EXPECT_EQ(Draw(c, tex, start), start);
}

}  // namespace
