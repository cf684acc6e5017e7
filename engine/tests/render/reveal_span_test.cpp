// The span loops of the reveal and cover shaders against the shaders' own
// per-pixel loop: one texel per pixel (the layers' completion renders and
// their quads at 1:1 on screen), scaled, turned, tinted, over transparent,
// opaque and half-transparent targets, at every SIMD level, bit for bit.

#include <gtest/gtest.h>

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

constexpr int kW = 530, kH = 5;

enum class Dst { Transparent, Opaque, Mixed };

struct Case {
  const char* shader;
  float x0, x1, y0, y1;  // quad in target pixels
  float skew_v = 0;      // v grows by this across the quad: turned
  Color tint = Color::white();
  bool vertex_tint = false;  // a different colour at one corner
  FilterMode filter = FilterMode::Bilinear;
  int mask_w = 512;  // the picture is 512 wide
  Dst dst = Dst::Transparent;
  std::string name;
  bool opaque_picture = false;  // long runs that let it all through
};

class RevealSpans : public ::testing::Test {
 protected:
  void TearDown() override { Rasterizer::ResetOptions(); }

  // Runs of one alpha (whole vector groups painted, clear or opaque) mixed
  // with single texels of any alpha; colour under zero alpha left random.
  static std::shared_ptr<Texture2D> Random(std::mt19937& rng, int w, int h) {
    auto t = Texture2D::Create(w, h);
    std::uniform_int_distribution<int> byte(0, 255), kind(0, 4), run(1, 90);
    int k = 0, left = 0;
    for (int i = 0; i < w * h; ++i) {
      if (left-- <= 0) {
        k = kind(rng);
        left = run(rng);
      }
      const uint8_t a = k == 0 ? 0 : (k == 1 ? 255 : (k == 2 ? 128 : uint8_t(byte(rng))));
      t->mutableData()[i] = {uint8_t(byte(rng)), uint8_t(byte(rng)), uint8_t(byte(rng)), a};
    }
    t->Apply();
    return t;
  }

  static std::vector<Color32> Target(std::mt19937& rng, Dst kind) {
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<Color32> px(size_t(kW) * kH);
    for (size_t i = 0; i < px.size(); ++i) {
      uint8_t a = kind == Dst::Transparent ? 0 : 255;
      if (kind == Dst::Mixed && (i / 24) % 3 == 1) a = uint8_t(byte(rng));
      px[i] = {uint8_t(byte(rng)), uint8_t(byte(rng)), uint8_t(byte(rng)), a};
    }
    return px;
  }

  static std::vector<Color32> Draw(const Case& c, const std::shared_ptr<Texture2D>& picture,
                                   const std::shared_ptr<Texture2D>& mask,
                                   const std::vector<Color32>& start) {
    RenderTexture rt(kW, kH);
    std::copy(start.begin(), start.end(), rt.mutableData());
    Material m(c.shader);
    m.SetTexture(std::string(c.shader) == "Custom/Reveal" ? "_ReplaceTex" : "_MainTex", picture);
    m.SetTexture("_EraseTex", mask);
    DrawList l;
    const bool vertex_tint = c.vertex_tint;
    engine::testing::AddQuad(l, {c.x0, c.y0, c.x1, c.y1, 0, 1, 0, 1, c.skew_v}, c.tint,
                             [vertex_tint](int i, RasterVertex& v) {
                               if (vertex_tint && i == 2) v.color = Color(0.3f, 0.9f, 0.5f, 0.6f);
                             });
    Rasterizer::Draw(rt, {0, 0, kW, kH}, l, m);
    return std::vector<Color32>(rt.data(), rt.data() + start.size());
  }
};

TEST_F(RevealSpans, GiveTheShaderLoopsBitsAtEverySimdLevel) {
  std::vector<Case> cases;
  for (const char* shader : {"Custom/Reveal", "Custom/Cover"})
    for (Dst dst : {Dst::Transparent, Dst::Opaque, Dst::Mixed}) {
      const std::string s = std::string(shader) + (dst == Dst::Transparent ? " over clear"
                                                   : dst == Dst::Opaque    ? " over opaque"
                                                                           : " over mixed");
      // One texel per pixel: the quad on whole pixels, the picture's height
      // matching the rows.
      cases.push_back({shader, 7, 519, 0, 5, 0, Color::white(), false, FilterMode::Bilinear, 512,
                       dst, s + ", 1:1"});
      cases.push_back({shader, 7, 519, 0, 5, 0, Color::white(), false, FilterMode::Point, 512, dst,
                       s + ", 1:1 point"});
      cases.push_back({shader, 7, 519, 0, 5, 0, Color(0.9f, 0.5f, 1.0f, 0.8f), false,
                       FilterMode::Bilinear, 512, dst, s + ", 1:1 tinted"});
      // Just off the texel centres, and a mask of another size: sampled.
      cases.push_back({shader, 7.25f, 519.25f, 0, 5, 0, Color::white(), false, FilterMode::Bilinear,
                       512, dst, s + ", a quarter pixel off"});
      // Positions snap to 1/256 pixel: a hair off is still 1:1, one step
      // off is a bilinear weight of 1, half a pixel longer drifts.
      cases.push_back({shader, 7.0001f, 519.0001f, 0, 5, 0, Color::white(), false,
                       FilterMode::Bilinear, 512, dst, s + ", a hair off"});
      cases.push_back({shader, 7 + 1.0f / 256, 519 + 1.0f / 256, 0, 5, 0, Color::white(), false,
                       FilterMode::Bilinear, 512, dst, s + ", a sub-pixel step right"});
      cases.push_back({shader, 7 - 1.0f / 256, 519 - 1.0f / 256, 0, 5, 0, Color::white(), false,
                       FilterMode::Bilinear, 512, dst, s + ", a sub-pixel step left"});
      cases.push_back({shader, 7, 519.5f, 0, 5, 0, Color::white(), false, FilterMode::Bilinear, 512,
                       dst, s + ", half a pixel longer"});
      cases.push_back({shader, 7, 519, 0, 5, 0, Color::white(), false, FilterMode::Bilinear, 300,
                       dst, s + ", smaller mask"});
      cases.push_back({shader, -40.5f, 560, 0.5f, 4, 0, Color(1, 1, 1, 0.5f), false,
                       FilterMode::Bilinear, 512, dst, s + ", enlarged past the edges"});
      cases.push_back({shader, 3, 203, 0, 5, 0, Color::white(), false, FilterMode::Point, 512, dst,
                       s + ", shrunk"});
      // The shader's own loop: turned, and a tint that varies.
      cases.push_back({shader, 7, 519, 0, 5, 0.3f, Color::white(), false, FilterMode::Bilinear, 512,
                       dst, s + ", turned"});
      cases.push_back({shader, 7, 519, 0, 5, 0, Color::white(), true, FilterMode::Bilinear, 512,
                       dst, s + ", vertex colours"});
      // An opaque picture: where the mask lets all through, it replaces the target.
      cases.push_back({shader, 7, 519, 0, 5, 0, Color::white(), false, FilterMode::Bilinear, 512,
                       dst, s + ", 1:1 opaque picture", true});
      cases.push_back({shader, 7, 519, 0, 5, 0, Color(1, 1, 1, 0.8f), false, FilterMode::Point, 512,
                       dst, s + ", 1:1 opaque picture tinted", true});
    }
  std::mt19937 rng(38);
  for (const Case& c : cases) {
    auto picture = Random(rng, 512, kH);
    if (c.opaque_picture) {
      for (int i = 0; i < 512 * kH; ++i) picture->mutableData()[i].a = 255;
      picture->Apply();
    }
    auto mask = Random(rng, c.mask_w, kH);
    picture->filterMode = mask->filterMode = c.filter;
    const std::vector<Color32> start = Target(rng, c.dst);
    Rasterizer::options().fast_paths = false;
    const std::vector<Color32> want = Draw(c, picture, mask, start);
    ASSERT_NE(want, start) << c.name << ": the case draws something";
    for (SimdLevel level : {SimdLevel::Avx2, SimdLevel::Sse2, SimdLevel::Scalar}) {
      Rasterizer::options().fast_paths = true;
      Rasterizer::options().simd = level;
      const std::vector<Color32> got = Draw(c, picture, mask, start);
      size_t first = 0;
      while (first < want.size() && want[first] == got[first]) ++first;
      ASSERT_EQ(first, want.size())
          << c.name << " at SIMD level " << int(level) << ": first difference at x " << first % kW
          << " row " << first / kW << " want " << int(want[first].r) << "," << int(want[first].g)
          << "," << int(want[first].b) << "," << int(want[first].a) << " got " << int(got[first].r)
          << "," << int(got[first].g) << "," << int(got[first].b) << "," << int(got[first].a);
    }
    Rasterizer::ResetOptions();
  }
}

}  // namespace
