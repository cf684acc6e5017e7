#include "reveal_span.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/render/rasterizer.h"
#include "scaled_span.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define WIMO_REVEAL_SIMD 1
#endif

namespace engine::raster {
namespace {

thread_local bool tl_white = false;  // SilhouetteDraw

// One pixel of the shader: src with its alpha times the mask's, over d
// (kWhite: white of that alpha, a silhouette).
template <bool kInvert, bool kWhite = false>
inline void OverOne(Color32 src, Color32 mask, Color32& d) {
  if (kWhite) src.r = src.g = src.b = 255;
  src.a = pixel::Mul8(src.a, kInvert ? 255u - mask.a : mask.a);
  pixel::BlendOver(d, src);
}

#if defined(WIMO_REVEAL_SIMD)
namespace sse2 {
#define WIMO_KERNEL_AVX2 0
#include "reveal_span_kernel.inc"
#undef WIMO_KERNEL_AVX2
}  // namespace sse2

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
namespace avx2 {
#define WIMO_KERNEL_AVX2 1
#include "reveal_span_kernel.inc"
#undef WIMO_KERNEL_AVX2
}  // namespace avx2
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#endif

template <bool kInvert, bool kWhite>
void Over(const Color32* src, const Color32* mask, Color32* dst, int n) {
  int i = 0;
#if defined(WIMO_REVEAL_SIMD)
  const SimdLevel level = Rasterizer::simdLevel();
  if (level == SimdLevel::Avx2 && CpuHasAvx2())
    i = avx2::MaskedOver<kInvert, kWhite>(src, mask, dst, n);
  else if (level != SimdLevel::Scalar)
    i = sse2::MaskedOver<kInvert, kWhite>(src, mask, dst, n);
#endif
  for (; i < n; ++i) OverOne<kInvert, kWhite>(src[i], mask[i], dst[i]);
}

// A span the fast loop does not take, as white over dst: the shader's own
// sampling (ShadeSpan's inputs at start + i step) for the alpha alone.
template <bool kInvert>
void WhiteOverShaded(const ShaderUniforms& u, const SpanInputs& in, Color32* dst, int n) {
  const Fragment s = in.start, d = in.step;
  for (int i = 0; i < n; ++i) {
    const float fi = static_cast<float>(i);
    const float fu = s.u + fi * d.u, fv = s.v + fi * d.v;
    const Color32 tint =
        in.flat_tint ? in.tint
                     : pixel::ToColor32(in.c0[0] + fi * in.dc[0], in.c0[1] + fi * in.dc[1],
                                        in.c0[2] + fi * in.dc[2], in.c0[3] + fi * in.dc[3]);
    const uint8_t a = pixel::Mul(u.tex[0].Sample(fu, fv), tint).a;
    const uint8_t m = u.tex[1].Sample(fu, fv).a;
    pixel::BlendOver(dst[i], {255, 255, 255, pixel::Mul8(a, kInvert ? 255u - m : m)});
  }
}

int64_t FloorD(double v) {
  const int64_t i = static_cast<int64_t>(v);
  return v < static_cast<double>(i) ? i - 1 : i;
}

// The texel row every pixel at texture v reads whole, or below 0.
int64_t OneToOneRow(const pixel::Sampler& s, float v) {
  const float fy = v * static_cast<float>(s.height);
  if (!(std::fabs(fy) < 1e6f)) return -1;
  int64_t ty;
  if (s.filter == FilterMode::Bilinear) {
    const int iy = pixel::FloorToInt((fy - 0.5f) * 256.0f + 0.5f);
    if ((iy & 255) != 0) return -1;
    ty = iy >> 8;
  } else {
    ty = pixel::FloorToInt(fy);
  }
  return ty < s.height ? ty : -1;
}

// The texel column pixel 0 reads, pixel i reading the next i (below 0 when
// not so). Pixel i's texel position (u0 + i du) w, exact in double, is
// linear in i; both ends inside the window of texel tx + i, with a bound on
// the float formula's roundings in between, put every pixel inside.
int64_t OneToOneColumns(const pixel::Sampler& s, float u0, float du, int n) {
  const bool bilinear = s.filter == FilterMode::Bilinear;
  const double w = s.width;
  const double e0 = double(u0) * w, slope = double(du) * w;
  const double m = std::fabs(e0) + std::fabs(slope) * n + 1.0;
  if (!(m < 16384.0)) return -1;
  const double err = m * 0x1p-21;  // above five float roundings of values up to m
  const double lo = bilinear ? 127.5 / 256.0 + err : err;
  const double hi = bilinear ? 128.5 / 256.0 - err : 1.0 - err;
  const int64_t tx = FloorD(bilinear ? e0 - 0.5 : e0);
  for (double i : {0.0, double(n - 1)}) {
    const double g = e0 + i * slope - i - double(tx);
    if (!(g >= lo && g < hi)) return -1;
  }
  return tx + n <= s.width ? tx : -1;
}

// The texel row that pixel i of a span reads whole as texel i (point
// sampling inside the texel, bilinear at weight 0), exactly as the sampler's
// float formula would for pixel i at (u0 + i du, v); null when some pixel
// would read another texel or a mix. The column half is kept per texture
// slot: the rows of one draw repeat their start, step and length.
const Color32* OneToOne(int slot, const pixel::Sampler& s, float u0, float du, float v, int n) {
  struct Columns {
    int width = 0, n = -1;
    FilterMode filter = FilterMode::Point;
    float u0 = 0, du = 0;
    int64_t tx = -1;
  };
  thread_local Columns kept[2];
  Columns& c = kept[slot];
  if (!(c.width == s.width && c.n == n && c.filter == s.filter && c.u0 == u0 && c.du == du))
    c = {s.width, n, s.filter, u0, du, OneToOneColumns(s, u0, du, n)};
  if (c.tx < 0) return nullptr;
  const int64_t ty = OneToOneRow(s, v);
  if (ty < 0) return nullptr;
  return s.data + size_t(ty) * size_t(s.width) + size_t(c.tx);
}

template <bool kInvert>
bool MaskedSpan(const ShaderUniforms& u, const SpanInputs& in, Color32* dst, int n) {
  const pixel::Sampler &s0 = u.tex[0], &s1 = u.tex[1];
  const Fragment& s = in.start;
  const Fragment& d = in.step;
  if (!in.flat_tint || !s0.bound() || !s1.bound() || d.v != 0.0f || !std::isfinite(d.u)) {
    if (!tl_white) return false;
    WhiteOverShaded<kInvert>(u, in, dst, n);
    return true;
  }
  if (n <= 0) return true;
  thread_local std::vector<Color32> tmp;
  const bool white = pixel::IsWhite(in.tint);
  const Color32* src = OneToOne(0, s0, s.u, d.u, s.v, n);
  const Color32* mask = OneToOne(1, s1, s.u, d.u, s.v, n);
  if (tmp.size() < 2 * size_t(n)) tmp.resize(2 * size_t(n));
  Color32* t0 = tmp.data();
  Color32* t1 = t0 + n;
  const SimdLevel level = Rasterizer::simdLevel();
  if (!src) {
    ScaledSpan(level, s0, s.u, d.u, s.v, in.tint, true, s0.source && s0.source->IsOpaque(), t0, n);
    src = t0;
  } else if (!white) {
    for (int i = 0; i < n; ++i) t0[i] = pixel::Mul(src[i], in.tint);
    src = t0;
  }
  if (!mask) {
    // Only the mask's alpha counts; its opacity is not looked up (it
    // changes every frame, and the look-up reads the whole texture).
    ScaledSpan(level, s1, s.u, d.u, s.v, Color32{255, 255, 255, 255}, true, false, t1, n);
    mask = t1;
  }
  if (tl_white)
    Over<kInvert, true>(src, mask, dst, n);
  else
    Over<kInvert, false>(src, mask, dst, n);
  return true;
}

}  // namespace

void SetSilhouetteDraw(bool on) {
  tl_white = on;
}
bool SilhouetteDraw() {
  return tl_white;
}

void SilhouetteRow(Color32* row, int n, Color32 background) {
  const uint32_t k[3] = {255u - background.r, 255u - background.g, 255u - background.b};
  const uint32_t m[3] = {255u * background.r, 255u * background.g, 255u * background.b};
  int x = 0;
#if defined(WIMO_REVEAL_SIMD)
  // The sums stay below 2^16; as int16 lanes they wrap, which the unsigned
  // 16-bit arithmetic undoes.
  const int16_t k16[4] = {int16_t(k[0]), int16_t(k[1]), int16_t(k[2]), 0};
  const int16_t m16[4] = {int16_t(m[0]), int16_t(m[1]), int16_t(m[2]), int16_t(65025)};
  const SimdLevel level = Rasterizer::simdLevel();
  if (level == SimdLevel::Avx2 && CpuHasAvx2())
    x = avx2::Silhouette(row, n, k16, m16);
  else if (level != SimdLevel::Scalar)
    x = sse2::Silhouette(row, n, k16, m16);
#endif
  for (; x < n; ++x) {
    const uint32_t a = row[x].a;
    row[x] = {static_cast<uint8_t>(pixel::Div255(a * k[0] + m[0])),
              static_cast<uint8_t>(pixel::Div255(a * k[1] + m[1])),
              static_cast<uint8_t>(pixel::Div255(a * k[2] + m[2])), 255};
  }
}

bool RevealSpan(const ShaderUniforms& u, const SpanInputs& in, Color32* dst, int n) {
  return MaskedSpan<false>(u, in, dst, n);
}

bool CoverSpan(const ShaderUniforms& u, const SpanInputs& in, Color32* dst, int n) {
  return MaskedSpan<true>(u, in, dst, n);
}

}  // namespace engine::raster
