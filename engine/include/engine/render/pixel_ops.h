#pragma once
// The per-pixel building blocks of shaders and the rasterizer: exact 8-bit
// arithmetic, texture samplers and the blend modes. Everything is inline so
// a shader's span loop compiles into one tight loop.

#include <cmath>
#include <cstdint>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine::pixel {

// round(x / 255) for 0 <= x <= 255 * 255, exact.
inline uint32_t Div255(uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}
inline uint8_t Mul8(uint32_t a, uint32_t b) {
  return static_cast<uint8_t>(Div255(a * b));
}
inline Color32 Mul(Color32 a, Color32 b) {
  return {Mul8(a.r, b.r), Mul8(a.g, b.g), Mul8(a.b, b.b), Mul8(a.a, b.a)};
}
inline uint8_t ToByte(float v) {
  v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
  return static_cast<uint8_t>(static_cast<int>(v * 255.0f + 0.5f));
}
inline Color32 ToColor32(float r, float g, float b, float a) {
  return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)};
}
inline Color32 ToColor32(const Color& c) {
  return ToColor32(c.r, c.g, c.b, c.a);
}
inline bool IsWhite(Color32 c) {
  return c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
}

inline int FloorToInt(float v) {
  int i = static_cast<int>(v);
  return (v < static_cast<float>(i)) ? i - 1 : i;
}

// Bilinear mix of four texels with 8-bit weights (0..255 towards the second
// texel in x and in y); colours are weighted by alpha so that transparent
// neighbours do not darken an edge.
inline Color32 Bilerp(Color32 c00, Color32 c10, Color32 c01, Color32 c11, uint32_t wx,
                      uint32_t wy) {
  const uint32_t ux = 256 - wx, uy = 256 - wy;
  if (c00.a == c10.a && c00.a == c01.a && c00.a == c11.a) {
    if (c00.a == 0) return {0, 0, 0, 0};
    auto ch = [&](uint8_t Color32::*m) {
      uint32_t r0 = (c00.*m) * ux + (c10.*m) * wx, r1 = (c01.*m) * ux + (c11.*m) * wx;
      return static_cast<uint8_t>((r0 * uy + r1 * wy + 32768) >> 16);
    };
    return {ch(&Color32::r), ch(&Color32::g), ch(&Color32::b), c00.a};
  }
  // Premultiplied lerp, then back to straight colour: the weighted sum over
  // the alpha sum, rounded half up (exact in integers; the sum of colour x
  // alpha x weights stays below 2^32).
  const uint32_t w00 = c00.a * (ux * uy), w10 = c10.a * (wx * uy);
  const uint32_t w01 = c01.a * (ux * wy), w11 = c11.a * (wx * wy);
  const uint32_t a = (w00 + w10) + (w01 + w11);  // alpha * 65536
  if (a == 0) return {0, 0, 0, 0};
  auto ch = [&](uint8_t Color32::*m) {
    const uint32_t num = (c00.*m) * w00 + (c10.*m) * w10 + (c01.*m) * w01 + (c11.*m) * w11;
    // floor(num / a + 1/2) in 32 bits: the quotient, up one where twice the
    // remainder reaches the divisor (a < 2^24, so 2 r cannot wrap).
    const uint32_t q = num / a, r = num - q * a;
    return static_cast<uint8_t>(q + (2 * r >= a ? 1u : 0u));
  };
  return {ch(&Color32::r), ch(&Color32::g), ch(&Color32::b),
          static_cast<uint8_t>((a + 32768) >> 16)};
}

// A texture as shaders see it. An empty sampler reads as `fallback`.
struct Sampler {
  const Color32* data = nullptr;
  int width = 0;
  int height = 0;
  FilterMode filter = FilterMode::Point;
  TextureWrapMode wrap = TextureWrapMode::Clamp;
  Color32 fallback{255, 255, 255, 255};
  const Texture* source = nullptr;

  void Bind(const Texture* t) {
    source = t;
    if (!t) {
      data = nullptr;
      return;
    }
    data = t->data();
    width = t->width();
    height = t->height();
    filter = t->filterMode;
    wrap = t->wrapMode;
  }
  bool bound() const { return data != nullptr; }

  int WrapX(int x) const {
    if (wrap == TextureWrapMode::Clamp) return x < 0 ? 0 : (x >= width ? width - 1 : x);
    x %= width;
    return x < 0 ? x + width : x;
  }
  int WrapY(int y) const {
    if (wrap == TextureWrapMode::Clamp) return y < 0 ? 0 : (y >= height ? height - 1 : y);
    y %= height;
    return y < 0 ? y + height : y;
  }
  Color32 Texel(int x, int y) const {
    return data[static_cast<size_t>(WrapY(y)) * width + WrapX(x)];
  }
  // Samples at normalised (u, v); texel centres sit at (i + 0.5) / size.
  __attribute__((always_inline)) Color32 Sample(float u, float v) const {
    if (!data) return fallback;
    float fx = u * static_cast<float>(width);
    float fy = v * static_cast<float>(height);
    if (filter == FilterMode::Point) return Texel(FloorToInt(fx), FloorToInt(fy));
    return SampleBilinear(fx - 0.5f, fy - 0.5f);
  }
  // Bilinear in texel space with 8-bit weights; colours are weighted by alpha
  // so that transparent neighbours do not darken the edge.
  __attribute__((always_inline)) Color32 SampleBilinear(float fx, float fy) const {
    const int ix = FloorToInt(fx * 256.0f + 0.5f), iy = FloorToInt(fy * 256.0f + 0.5f);
    const int x0 = ix >> 8, y0 = iy >> 8;
    const uint32_t wx = static_cast<uint32_t>(ix & 255), wy = static_cast<uint32_t>(iy & 255);
    Color32 c00, c10, c01, c11;
    if (static_cast<unsigned>(x0) < static_cast<unsigned>(width - 1) &&
        static_cast<unsigned>(y0) < static_cast<unsigned>(height - 1)) {
      const Color32* p = data + static_cast<size_t>(y0) * width + x0;
      c00 = p[0];
      c10 = p[1];
      c01 = p[width];
      c11 = p[width + 1];
    } else {
      c00 = Texel(x0, y0);
      c10 = Texel(x0 + 1, y0);
      c01 = Texel(x0, y0 + 1);
      c11 = Texel(x0 + 1, y0 + 1);
    }
    return Bilerp(c00, c10, c01, c11, wx, wy);
  }
  // Alpha only, zero outside [0, 1] in both directions (masks).
  uint8_t SampleAlphaBordered(float u, float v) const {
    if (!(u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f)) return 0;
    return Sample(u, v).a;
  }
};

enum class BlendMode {
  Alpha = 0,     // straight-alpha over: a = as + ad (1 - as)
  Additive = 1,  // rgb = d + s * as, alpha as over
  Erase = 2,     // ad *= 1 - as, colour kept
  Opaque = 3,    // the source replaces the destination
};

// Straight-alpha over, exact to the rounding of the result.
inline void BlendOver(Color32& d, Color32 s) {
  const uint32_t as = s.a;
  if (as == 0) return;
  if (as == 255) {
    d = s;
    return;
  }
  const uint32_t ia = 255 - as;
  if (d.a == 255) {
    d.r = static_cast<uint8_t>(Div255(s.r * as + d.r * ia));
    d.g = static_cast<uint8_t>(Div255(s.g * as + d.g * ia));
    d.b = static_cast<uint8_t>(Div255(s.b * as + d.b * ia));
    return;
  }
  // Out alpha in 255^2 units; colours weighted by their alphas.
  const uint32_t ws = as * 255, wd = d.a * ia, wa = ws + wd;
  const uint32_t half = wa / 2;
  d.r = static_cast<uint8_t>((s.r * ws + d.r * wd + half) / wa);
  d.g = static_cast<uint8_t>((s.g * ws + d.g * wd + half) / wa);
  d.b = static_cast<uint8_t>((s.b * ws + d.b * wd + half) / wa);
  d.a = static_cast<uint8_t>(Div255(wa));
}
inline void BlendAdditive(Color32& d, Color32 s) {
  const uint32_t as = s.a;
  if (as == 0) return;
  auto add = [&](uint8_t dv, uint8_t sv) {
    uint32_t v = dv + Div255(sv * as);
    return static_cast<uint8_t>(v > 255 ? 255 : v);
  };
  d.r = add(d.r, s.r);
  d.g = add(d.g, s.g);
  d.b = add(d.b, s.b);
  d.a = static_cast<uint8_t>(Div255(as * 255 + d.a * (255 - as)));
}
inline void BlendErase(Color32& d, Color32 s) {
  d.a = static_cast<uint8_t>(Div255(d.a * (255u - s.a)));
}

template <BlendMode B>
inline void Blend(Color32& d, Color32 s) {
  if constexpr (B == BlendMode::Alpha)
    BlendOver(d, s);
  else if constexpr (B == BlendMode::Additive)
    BlendAdditive(d, s);
  else if constexpr (B == BlendMode::Erase)
    BlendErase(d, s);
  else
    d = s;
}

}  // namespace engine::pixel
