#include <gtest/gtest.h>

#include <random>

#include "engine/render/pixel_ops.h"

namespace {

using engine::Color32;
using namespace engine::pixel;

struct BlendCase {
  const char* name;
  BlendMode mode;
  Color32 dst, src, want;
};

void Apply(BlendMode m, Color32& d, Color32 s) {
  switch (m) {
    case BlendMode::Alpha:
      Blend<BlendMode::Alpha>(d, s);
      break;
    case BlendMode::Additive:
      Blend<BlendMode::Additive>(d, s);
      break;
    case BlendMode::Erase:
      Blend<BlendMode::Erase>(d, s);
      break;
    case BlendMode::Opaque:
      Blend<BlendMode::Opaque>(d, s);
      break;
  }
}

TEST(Blend, ModesGiveExactValues) {
  const BlendCase cases[] = {
      {"half red over black", BlendMode::Alpha, {0, 0, 0, 255}, {255, 0, 0, 128}, {128, 0, 0, 255}},
      {"half red over white",
       BlendMode::Alpha,
       {255, 255, 255, 255},
       {255, 0, 0, 128},
       {255, 127, 127, 255}},
      {"transparent source keeps dst",
       BlendMode::Alpha,
       {10, 20, 30, 40},
       {255, 255, 255, 0},
       {10, 20, 30, 40}},
      {"opaque source replaces",
       BlendMode::Alpha,
       {10, 20, 30, 40},
       {1, 2, 3, 255},
       {1, 2, 3, 255}},
      // Over a clear target the straight colour survives whole.
      {"half red over clear", BlendMode::Alpha, {0, 0, 0, 0}, {255, 0, 0, 128}, {255, 0, 0, 128}},
      // a = 0.5 + 0.5 * 0.5 = 0.75; r = (1 * 0.5) / 0.75, b = (1 * 0.25) / 0.75.
      {"half red over half blue",
       BlendMode::Alpha,
       {0, 0, 255, 128},
       {255, 0, 0, 128},
       {170, 0, 85, 192}},
      {"additive clamps",
       BlendMode::Additive,
       {200, 10, 0, 255},
       {255, 255, 0, 255},
       {255, 255, 0, 255}},
      {"additive weighs by alpha",
       BlendMode::Additive,
       {10, 10, 10, 255},
       {255, 0, 100, 51},
       {61, 10, 30, 255}},
      {"erase takes alpha out", BlendMode::Erase, {9, 8, 7, 200}, {0, 0, 0, 128}, {9, 8, 7, 100}},
      {"erase with opaque stamp clears",
       BlendMode::Erase,
       {9, 8, 7, 200},
       {0, 0, 0, 255},
       {9, 8, 7, 0}},
      {"opaque copies alpha too", BlendMode::Opaque, {9, 8, 7, 200}, {1, 2, 3, 4}, {1, 2, 3, 4}},
  };
  for (const auto& c : cases) {
    Color32 d = c.dst;
    Apply(c.mode, d, c.src);
    EXPECT_EQ(d, c.want) << c.name << ": got " << int(d.r) << "," << int(d.g) << "," << int(d.b)
                         << "," << int(d.a);
  }
}

// Against the real-valued formula a = as + ad (1 - as), c = (cs as + cd ad (1 - as)) / a,
// rounded to the nearest byte, over every alpha pair and a spread of colours.
TEST(Blend, OverMatchesTheRealFormulaEverywhere) {
  for (int as = 0; as < 256; ++as)
    for (int ad = 0; ad < 256; ad += 3)
      for (int cs : {0, 37, 200, 255})
        for (int cd : {0, 99, 255}) {
          Color32 d{uint8_t(cd), 0, 0, uint8_t(ad)};
          BlendOver(d, Color32{uint8_t(cs), 0, 0, uint8_t(as)});
          double fa = as / 255.0, fd = ad / 255.0;
          double a = fa + fd * (1 - fa);
          if (as == 0) {
            ASSERT_EQ(d.a, ad);
            continue;
          }
          double c = (cs / 255.0 * fa + cd / 255.0 * fd * (1 - fa)) / a;
          ASSERT_EQ(d.a, int(std::lround(a * 255))) << as << " " << ad;
          ASSERT_NEAR(d.r, c * 255, 0.5 + 1e-9) << as << " " << ad << " " << cs << " " << cd;
        }
}

// The bilinear mix against its definition in wide integers: colour = the
// alpha- and weight-weighted sum over the weighted alpha sum, rounded half up;
// alpha = the weighted alpha sum over 65536, rounded half up. Random texels
// and weights, plus the extremes (weights 0 and 255, alphas 0, 1 and 255)
// where the sums come closest to their bounds.
TEST(Blend, BilinearMixMatchesItsDefinition) {
  std::mt19937 rng(11);
  auto byte = [&](int special) {
    const uint8_t ends[] = {0, 1, 254, 255};
    return special ? ends[rng() % 4] : uint8_t(rng() & 255);
  };
  for (int round = 0; round < 400000; ++round) {
    const int special = round % 3 == 0;
    Color32 c[4];
    for (Color32& t : c) t = {byte(special), byte(special), byte(special), byte(special)};
    if (round % 5 == 0) c[1].a = c[2].a = c[3].a = c[0].a;  // the equal-alpha branch
    const uint32_t wx = byte(special), wy = byte(special);
    const uint64_t w[4] = {uint64_t(256 - wx) * (256 - wy), uint64_t(wx) * (256 - wy),
                           uint64_t(256 - wx) * wy, uint64_t(wx) * wy};
    uint64_t asum = 0;
    for (int k = 0; k < 4; ++k) asum += c[k].a * w[k];
    Color32 want{0, 0, 0, 0};
    if (asum != 0) {
      auto ch = [&](uint8_t Color32::*m) {
        uint64_t num = 0;
        for (int k = 0; k < 4; ++k) num += uint64_t(c[k].*m) * c[k].a * w[k];
        return uint8_t((2 * num + asum) / (2 * asum));
      };
      want = {ch(&Color32::r), ch(&Color32::g), ch(&Color32::b), uint8_t((asum + 32768) >> 16)};
    }
    const Color32 got = Bilerp(c[0], c[1], c[2], c[3], wx, wy);
    ASSERT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b && got.a == want.a)
        << "round " << round << ": wx " << wx << " wy " << wy << " got " << int(got.r) << ","
        << int(got.g) << "," << int(got.b) << "," << int(got.a) << " want " << int(want.r) << ","
        << int(want.g) << "," << int(want.b) << "," << int(want.a);
  }
}

TEST(Blend, Div255RoundsExactly) {
  for (uint32_t x = 0; x <= 255 * 255; ++x) ASSERT_EQ(Div255(x), (x + 127) / 255) << x;
}

}  // namespace
