#include "engine/render/rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "scaled_span.h"
#include "texel_groups.h"

namespace engine {
namespace {

constexpr int kSubBits = 8;
constexpr int64_t kSub = 1 << kSubBits;   // sub-pixel steps per pixel
constexpr float kGuard = float(1 << 20);  // beyond this, triangles are clipped first

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
  int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}
int64_t CeilDiv(int64_t a, int64_t b) {
  return -FloorDiv(-a, b);
}  // b > 0

struct Edge {
  int64_t A, B, C;  // E(p) = A x + B y + C, > 0 inside (after bias)
};

Edge MakeEdge(int64_t ax, int64_t ay, int64_t bx, int64_t by) {
  Edge e;
  e.A = ay - by;
  e.B = bx - ax;
  e.C = -(e.A * ax + e.B * ay);
  // Top-left rule (y up, counter-clockwise): left edges (A > 0) and top edges
  // (A == 0, B < 0) own the centres that lie exactly on them.
  if (e.A > 0 || (e.A == 0 && e.B < 0)) e.C += 1;
  return e;
}

// Attribute plane: value = base + dx * (x - ox) + dy * (y - oy).
struct Plane {
  double base, dx, dy;
};

constexpr int kAttrs = 8;  // u, v, lx, ly, r, g, b, a

void Attrs(const RasterVertex& v, const Color& mul, double out[kAttrs]) {
  out[0] = v.u;
  out[1] = v.v;
  out[2] = v.lx;
  out[3] = v.ly;
  out[4] = v.color.r * mul.r;
  out[5] = v.color.g * mul.g;
  out[6] = v.color.b * mul.b;
  out[7] = v.color.a * mul.a;
}

#if defined(__x86_64__) && defined(__GNUC__)
#define WIMO_HAVE_AVX2_PATH 1
#include <immintrin.h>

// round(x / 255) as ((x + 128) * 257) >> 16, the same integer as
// pixel::Div255 for 0 <= x <= 255 * 255.
__attribute__((target("avx2"))) inline __m256i Div255x16(__m256i x) {
  return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

// A tint as words lined up with a pixel's even bytes (r, b) and odd ones (g, a).
struct TintWords {
  __m256i even, odd;
};
__attribute__((target("avx2"))) inline TintWords TintVector(Color32 t) {
  return {_mm256_set1_epi32(int(uint32_t(t.r) | uint32_t(t.b) << 16)),
          _mm256_set1_epi32(int(uint32_t(t.g) | uint32_t(t.a) << 16))};
}

// Eight pixels of src x tint over an opaque dst. Each channel as one word
// (the even bytes masked, the odd ones shifted down), so no shuffles: per
// channel Div255(s a + d (255 - a)), s first Div255(s t) under a tint, as
// pixel::BlendOver.
template <bool kWhite>
__attribute__((target("avx2"))) inline __m256i Over8(__m256i sv, __m256i dv, const TintWords& tv) {
  const __m256i low = _mm256_set1_epi16(0x00ff);
  __m256i se = _mm256_and_si256(sv, low), so = _mm256_srli_epi16(sv, 8);
  if constexpr (!kWhite) {
    se = Div255x16(_mm256_mullo_epi16(se, tv.even));
    so = Div255x16(_mm256_mullo_epi16(so, tv.odd));
  }
  __m256i a = _mm256_srli_epi32(so, 16);  // alpha in both words of its pixel
  a = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));
  const __m256i ia = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
  const __m256i de = _mm256_and_si256(dv, low), dod = _mm256_srli_epi16(dv, 8);
  const __m256i re =
      Div255x16(_mm256_add_epi16(_mm256_mullo_epi16(se, a), _mm256_mullo_epi16(de, ia)));
  const __m256i ro =
      Div255x16(_mm256_add_epi16(_mm256_mullo_epi16(so, a), _mm256_mullo_epi16(dod, ia)));
  return _mm256_or_si256(_mm256_or_si256(re, _mm256_slli_epi16(ro, 8)),
                         _mm256_set1_epi32(int(0xff000000u)));
}

// Eight pixels at a time; returns how many it did (whole groups over an
// opaque destination, stopping at the first group that is not).
template <bool kWhite>
__attribute__((target("avx2"))) int OverRowAvx2(Color32* dst, const Color32* src, int n,
                                                Color32 tint) {
  const __m256i amask = _mm256_set1_epi32(int(0xff000000u));
  const TintWords tv = TintVector(tint);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    if (_mm256_testz_si256(sv, amask)) continue;    // wholly transparent: nothing changes
    if (kWhite && _mm256_testc_si256(sv, amask)) {  // wholly opaque: the source replaces
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), sv);
      continue;
    }
    __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
    if (!_mm256_testc_si256(dv, amask)) break;
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), Over8<kWhite>(sv, dv, tv));
  }
  return i;
}

// Every alpha byte of eight pixels 255.
__attribute__((target("avx2"))) inline bool Opaque8(__m256i dv) {
  return _mm256_testc_si256(dv, _mm256_set1_epi32(int(0xff000000u)));
}

// Eight texels x tint.
template <bool kWhite>
__attribute__((target("avx2"))) inline __m256i Shade8(__m256i sv, const TintWords& tv) {
  if constexpr (kWhite) {
    return sv;
  } else {
    const __m256i low = _mm256_set1_epi16(0x00ff);
    const __m256i e = Div255x16(_mm256_mullo_epi16(_mm256_and_si256(sv, low), tv.even));
    const __m256i o = Div255x16(_mm256_mullo_epi16(_mm256_srli_epi16(sv, 8), tv.odd));
    return _mm256_or_si256(e, _mm256_slli_epi16(o, 8));
  }
}

// Four pixels (the low half of a vector) from p, doubled into both halves.
__attribute__((target("avx2"))) inline __m256i Load4(const Color32* p) {
  return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

// Pixels x0 to x1 - 1 (a whole number of groups): src x tint over dst, eight
// at a time where dst is opaque, else through OverRow, which gives the same
// bits.
template <bool kWhite>
__attribute__((target("avx2"))) inline void BlendRun(Color32* dst, const Color32* src, int x0,
                                                     int x1, const TintWords& tv, Color32 tint) {
  int x = x0;
  for (; x + 8 <= x1; x += 8) {
    const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x));
    const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + x));
    if (!Opaque8(dv)) {
      raster::OverRow(dst + x, src + x, 8, tint, kWhite, SimdLevel::Sse2);
      continue;
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + x), Over8<kWhite>(sv, dv, tv));
  }
  if (x < x1) {
    const __m256i dv = Load4(dst + x);
    if (!Opaque8(dv)) {
      raster::OverRow(dst + x, src + x, 4, tint, kWhite, SimdLevel::Sse2);
      return;
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x),
                     _mm256_castsi256_si128(Over8<kWhite>(Load4(src + x), dv, tv)));
  }
}

// Pixels x0 to x1 - 1 (a whole number of groups) of opaque texels x an
// opaque tint, stored.
template <bool kWhite>
__attribute__((target("avx2"))) inline void StoreRun(Color32* dst, const Color32* src, int x0,
                                                     int x1, const TintWords& tv) {
  int x = x0;
  for (; x + 8 <= x1; x += 8)
    _mm256_storeu_si256(
        reinterpret_cast<__m256i*>(dst + x),
        Shade8<kWhite>(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x)), tv));
  if (x < x1)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x),
                     _mm256_castsi256_si128(Shade8<kWhite>(Load4(src + x), tv)));
}

// Rows ty0 to ty0 + m - 1 of a texture (`tex`, its groups tg) over target
// rows from dst (one every `stride` pixels), each row whole and by its
// groups as OverRowByGroups, with kStoreSolid for an opaque tint: runs of
// side-by-side groups, each pixel by the same arithmetic wherever its run
// starts.
template <bool kWhite, bool kStoreSolid>
__attribute__((target("avx2"))) void RectByGroupsAvx2(const raster::TexelGroups& tg,
                                                      const Color32* tex, int ty0, int m,
                                                      Color32* dst, ptrdiff_t stride,
                                                      Color32 tint) {
  constexpr int G = raster::TexelGroups::kSize;
  const int w = tg.width, whole = w / G * G;
  const TintWords tv = TintVector(tint);
  for (int k = 0; k < m; ++k, dst += stride) {
    const int ty = ty0 + k;
    const Color32* src = tex + size_t(ty) * size_t(w);
    if (k + 2 < m && w <= 256) {  // the target row after next, as PrefetchSpan
      const char* p = reinterpret_cast<const char*>(dst + 2 * stride);
      const char* end = p + size_t(w) * sizeof(Color32);
      for (; p < end; p += 64) __builtin_prefetch(p, 1);
      __builtin_prefetch(end - 1, 1);
    }
    if (whole < w && tg.tail_visible[size_t(ty)])
      raster::OverRow(dst + whole, src + whole, w - whole, tint, kWhite, SimdLevel::Sse2);
    if constexpr (kStoreSolid) {
      for (const auto* r = tg.mixedRunsBegin(ty), *e = tg.mixedRunsEnd(ty); r != e; ++r)
        BlendRun<kWhite>(dst, src, G * int(r->first), G * (int(r->last) + 1), tv, tint);
      for (const auto* r = tg.solidRunsBegin(ty), *e = tg.solidRunsEnd(ty); r != e; ++r)
        StoreRun<kWhite>(dst, src, G * int(r->first), G * (int(r->last) + 1), tv);
    } else {
      for (const auto* r = tg.visibleRunsBegin(ty), *e = tg.visibleRunsEnd(ty); r != e; ++r)
        BlendRun<kWhite>(dst, src, G * int(r->first), G * (int(r->last) + 1), tv, tint);
    }
  }
}

#endif

}  // namespace

namespace raster {
// Straight-alpha over a row, source optionally tinted. Four pixels at a time
// where the destination is opaque (the screen's usual case): the same
// rounding as pixel::BlendOver, so the result does not depend on the path.
void OverRow(Color32* dst, const Color32* src, int n, Color32 tint, bool white, SimdLevel level) {
  int i = 0;
#if defined(WIMO_HAVE_AVX2_PATH)
  if (level == SimdLevel::Avx2)
    i = white ? OverRowAvx2<true>(dst, src, n, tint) : OverRowAvx2<false>(dst, src, n, tint);
#endif
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i amask = _mm_set1_epi32(int(0xff000000u));
  const __m128i c128 = _mm_set1_epi16(128), c255 = _mm_set1_epi16(255);
  const __m128i tv = _mm_setr_epi16(tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b, tint.a);
  const __m128i c257 = _mm_set1_epi16(257);
  auto div255 = [&](__m128i x) { return _mm_mulhi_epu16(_mm_add_epi16(x, c128), c257); };
  for (; level != SimdLevel::Scalar && i + 4 <= n; i += 4) {
    __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(sv, amask), zero)) == 0xffff) continue;
    __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    if ((_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(dv, amask), amask)) & 0x8888) != 0x8888) {
      for (int k = i; k < i + 4; ++k)
        pixel::BlendOver(dst[k], white ? src[k] : pixel::Mul(src[k], tint));
      continue;
    }
    __m128i slo = _mm_unpacklo_epi8(sv, zero), shi = _mm_unpackhi_epi8(sv, zero);
    if (!white) {
      slo = div255(_mm_mullo_epi16(slo, tv));
      shi = div255(_mm_mullo_epi16(shi, tv));
    }
    __m128i alo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(slo, 0xff), 0xff);
    __m128i ahi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(shi, 0xff), 0xff);
    __m128i dlo = _mm_unpacklo_epi8(dv, zero), dhi = _mm_unpackhi_epi8(dv, zero);
    __m128i rlo = div255(
        _mm_add_epi16(_mm_mullo_epi16(slo, alo), _mm_mullo_epi16(dlo, _mm_sub_epi16(c255, alo))));
    __m128i rhi = div255(
        _mm_add_epi16(_mm_mullo_epi16(shi, ahi), _mm_mullo_epi16(dhi, _mm_sub_epi16(c255, ahi))));
    __m128i out = _mm_or_si128(_mm_packus_epi16(rlo, rhi), amask);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
  }
#endif
  for (; i < n; ++i) pixel::BlendOver(dst[i], white ? src[i] : pixel::Mul(src[i], tint));
}
}  // namespace raster

namespace {

// The groups g[0, n) of a row: src x tint over dst, or stored (opaque
// texels under an opaque tint), as RectByGroupsAvx2 at every SIMD level.
void Groups(Color32* dst, const Color32* src, const uint16_t* g, int n, Color32 tint, bool white,
            bool store, SimdLevel level) {
  constexpr int G = raster::TexelGroups::kSize;
  for (int k = 0; k < n; ++k) {
    const int i = G * int(g[k]);
    if (!store)
      raster::OverRow(dst + i, src + i, G, tint, white, level);
    else if (white)
      std::memcpy(static_cast<void*>(dst + i), src + i, sizeof(Color32) * G);
    else
      for (int x = i; x < i + G; ++x) dst[x] = pixel::Mul(src[x], tint);
  }
}

// Straight-alpha over of the whole texture row ty (`row`) onto dst, by the
// row's groups: wholly transparent ones skipped, opaque ones stored under an
// opaque tint, the rest blended; texels past the last whole group by
// OverRow. The bits of OverRow.
void OverRowByGroups(const raster::TexelGroups& tg, int ty, const Color32* row, Color32* dst,
                     Color32 tint, bool white, SimdLevel level) {
  constexpr int G = raster::TexelGroups::kSize;
  const int whole = tg.width / G * G;
  if (whole < tg.width && tg.tail_visible[size_t(ty)])
    raster::OverRow(dst + whole, row + whole, tg.width - whole, tint, white, level);
  const uint16_t* m = tg.mixedBegin(ty);
  Groups(dst, row, m, int(tg.mixedEnd(ty) - m), tint, white, false, level);
  const uint16_t* o = tg.solidBegin(ty);
  Groups(dst, row, o, int(tg.solidEnd(ty) - o), tint, white, tint.a == 255, level);
}

}  // namespace

namespace {
using raster::OverRow;

template <pixel::BlendMode B>
void FastRow(Color32* dst, const Color32* src, int n, Color32 tint, bool white, bool src_opaque,
             SimdLevel level) {
  if constexpr (B == pixel::BlendMode::Opaque) {
    if (white) {
      raster::CopyRow(dst, src, n);
      return;
    }
    for (int i = 0; i < n; ++i) dst[i] = pixel::Mul(src[i], tint);
  } else if constexpr (B == pixel::BlendMode::Alpha) {
    if (white && src_opaque) {
      raster::CopyRow(dst, src, n);
      return;
    }
    OverRow(dst, src, n, tint, white, level);
  } else {
    for (int i = 0; i < n; ++i) pixel::Blend<B>(dst[i], white ? src[i] : pixel::Mul(src[i], tint));
  }
}

using FastRowFn = void (*)(Color32*, const Color32*, int, Color32, bool, bool, SimdLevel);

FastRowFn FastRowFor(pixel::BlendMode b) {
  switch (b) {
    case pixel::BlendMode::Alpha:
      return &FastRow<pixel::BlendMode::Alpha>;
    case pixel::BlendMode::Additive:
      return &FastRow<pixel::BlendMode::Additive>;
    case pixel::BlendMode::Erase:
      return &FastRow<pixel::BlendMode::Erase>;
    case pixel::BlendMode::Opaque:
      return &FastRow<pixel::BlendMode::Opaque>;
  }
  return nullptr;
}

struct Context {
  Texture* target;
  int sx0, sy0, sx1, sy1;  // scissor, exclusive max
  const Shader* shader;
  const ShaderUniforms* u;
  FastRowFn fast_row;
  ShaderSpanFn span;  // the shader's loop, or its faster one
  bool src_opaque;
  bool src_white;     // visible texels all white (a glyph atlas)
  bool opaque_store;  // opaque texture: an opaque tint may write without blending
  SimdLevel simd;
  // The main texture's texel groups, looked up at the first row read one to one.
  const raster::TexelGroups* groups = nullptr;
  bool groups_looked = false;
};

bool Finite(const RasterVertex& v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}
bool Far(const RasterVertex& v) {
  return std::fabs(v.x) > kGuard || std::fabs(v.y) > kGuard;
}

// Attribute planes and span inputs of one triangle (or of a rectangle whose
// attributes are affine over it).
struct Setup {
  Plane pl[kAttrs];
  double ox = 0, oy = 0;
  SpanInputs in;
  bool flat = true, fast = false, white = true;
  bool sprite = false;                     // main texture x flat tint, v constant along rows
  bool scaled = false;                     // straight-alpha over or opaque at any scale: ScaledSpan
  bool affine = false;                     // a turned sprite, straight-alpha over: AffineSpan
  std::optional<raster::ScaledRows> rows;  // made by the first scaled span
  // The column half of the one-to-one test for spans of this start and length.
  int cols_n = -1;
  float cols_u0 = 0;
  int64_t cols_tx = 0;
  bool cols_ok = false;
  double eval(int k, double x, double y) const {
    return pl[k].base + pl[k].dx * (x - ox) + pl[k].dy * (y - oy);
  }
};

struct Snapped {
  int64_t x, y;
};
// llround without the library call: a float times 256 below 2^28 plus one
// half is exact in double, so truncating it rounds half away from zero.
inline int64_t RoundToSub(float x) {
  const double t = double(x) * kSub;
  if (!(std::fabs(t) < 0x1p28)) return std::llround(t);
  return int64_t(t + (t < 0 ? -0.5 : 0.5));
}
Snapped Snap(const RasterVertex& v) {
  return {RoundToSub(v.x), RoundToSub(v.y)};
}

// Planes from three vertices with their snapped positions; false when degenerate.
bool MakeSetup(const Context& cx, const RasterVertex& v0, const RasterVertex& v1,
               const RasterVertex& v2, Snapped p0, Snapped p1, Snapped p2, Setup& st) {
  const double e1x = double(p1.x - p0.x) / kSub, e1y = double(p1.y - p0.y) / kSub;
  const double e2x = double(p2.x - p0.x) / kSub, e2y = double(p2.y - p0.y) / kSub;
  const double det = e1x * e2y - e2x * e1y;
  if (det == 0) return false;
  const Color mul = cx.u->color;
  double a0[kAttrs], a1[kAttrs], a2[kAttrs];
  Attrs(v0, mul, a0);
  Attrs(v1, mul, a1);
  Attrs(v2, mul, a2);
  const double inv = 1.0 / det;
  st.ox = double(p0.x) / kSub;
  st.oy = double(p0.y) / kSub;
  for (int k = 0; k < kAttrs; ++k) {
    double d1 = a1[k] - a0[k], d2 = a2[k] - a0[k];
    st.pl[k] = {a0[k], (d1 * e2y - d2 * e1y) * inv, (d2 * e1x - d1 * e2x) * inv};
  }
  SpanInputs& in = st.in;
  st.flat = true;
  for (int k = 4; k < kAttrs; ++k) st.flat = st.flat && a0[k] == a1[k] && a0[k] == a2[k];
  in.flat_tint = st.flat;
  if (st.flat) in.tint = pixel::ToColor32(float(a0[4]), float(a0[5]), float(a0[6]), float(a0[7]));
  in.step = {float(st.pl[0].dx), float(st.pl[1].dx), float(st.pl[2].dx), float(st.pl[3].dx)};
  for (int k = 0; k < 4; ++k) in.dc[k] = float(st.pl[4 + k].dx);
  // Main texture x flat tint with texture v constant along rows (unrotated):
  // direct row copies or the scaled span, which give the shader loop's bits.
  const pixel::Sampler& s0 = cx.u->tex[0];
  st.sprite = cx.fast_row && st.flat && s0.bound() && in.step.v == 0.0f && std::isfinite(in.step.u);
  st.fast = st.sprite && std::fabs(double(in.step.u) * s0.width - 1.0) < 1e-4;
  st.white = pixel::IsWhite(in.tint);
  st.scaled = st.sprite && (cx.shader->blend() == pixel::BlendMode::Alpha ||
                            cx.shader->blend() == pixel::BlendMode::Opaque);
  st.affine = cx.fast_row && st.flat && s0.bound() && !st.sprite &&
              cx.shader->blend() == pixel::BlendMode::Alpha;
  return true;
}

inline int64_t FloorD(double v) {
  int64_t i = int64_t(v);
  return (v < double(i)) ? i - 1 : i;
}

// Whether every pixel of a span reads texel (tx + i, ty) whole, exactly as
// the float formula of the shader loop would: point sampling inside the
// texel, bilinear at weight 0. Checked at both ends of the span, with a
// bound on the rounding of the float formula in between.
// The row half of the test: the texel row every pixel reads.
bool OneToOneRow(const pixel::Sampler& s, float v, int64_t* ty) {
  const bool bilinear = s.filter == FilterMode::Bilinear;
  const float fy = v * float(s.height);
  if (!(std::fabs(fy) < 1e6f)) return false;
  if (bilinear) {
    const int iy = pixel::FloorToInt((fy - 0.5f) * 256.0f + 0.5f);
    if ((iy & 255) != 0) return false;
    *ty = iy >> 8;
  } else {
    *ty = pixel::FloorToInt(fy);
  }
  return *ty >= 0 && *ty < s.height;
}

// Whether n steps along one axis read texels t, t + 1, ... one a step: step
// k at texture coordinate e0 + k slope (in texels, exact in double), checked
// at the first and last steps with a generous bound on the rounding of the
// float formula each step's test sees in between.
bool OneToOneAxis(bool bilinear, int size, double e0, double slope, int n, int64_t* t) {
  const double mag = std::fabs(e0) + std::fabs(slope) * n + 1.0;
  if (!(mag < 16384.0)) return false;
  const double err = mag * 0x1p-21;
  const double lo = bilinear ? 127.5 / 256.0 + err : err;
  const double hi = bilinear ? 128.5 / 256.0 - err : 1.0 - err;
  *t = FloorD(bilinear ? e0 - 0.5 : e0);
  for (double k : {0.0, double(n - 1)}) {
    const double g = e0 + k * slope - k - double(*t);
    if (!(g >= lo && g < hi)) return false;
  }
  return *t >= 0 && *t + n <= size;
}

// The row half for the m rows of a rectangle, row k at texture v0 + k dv
// (in double, before the rounding to float that each row's test sees): row
// k reads texel row ty + k.
bool OneToOneRows(const pixel::Sampler& s, double v0, double dv, int m, int64_t* ty) {
  return OneToOneAxis(s.filter == FilterMode::Bilinear, s.height, v0 * s.height, dv * s.height, m,
                      ty);
}

// The column half: pixel i reads texel column tx + i.
bool OneToOneColumns(const pixel::Sampler& s, float u0, float du, int n, int64_t* tx) {
  return OneToOneAxis(s.filter == FilterMode::Bilinear, s.width, double(u0) * s.width,
                      double(du) * s.width, n, tx);
}

// The column half of OneToOne, kept for the next span with the same start
// and length (the rows of a rectangle).
bool OneToOneCols(Setup& st, const pixel::Sampler& s, float u0, float du, int n, int64_t* tx) {
  if (!(st.cols_n == n && st.cols_u0 == u0)) {
    st.cols_n = n;
    st.cols_u0 = u0;
    st.cols_ok = OneToOneColumns(s, u0, du, n, &st.cols_tx);
  }
  *tx = st.cols_tx;
  return st.cols_ok;
}

// Whether the row at texture v reads texels (tx + i, ty) whole.
bool OneToOne(Setup& st, const pixel::Sampler& s, float u0, float du, float v, int n, int64_t* tx,
              int64_t* ty) {
  if (!OneToOneRow(s, v, ty)) return false;
  return OneToOneCols(st, s, u0, du, n, tx);
}

// A short span starts a new row of the target at every row, and its first
// lines are rarely cached (the screen is larger than the core's cache): ask
// for the lines of a row a little ahead. Long spans are left to the
// hardware's own prefetch, which follows a row.
constexpr int kPrefetchRows = 2, kPrefetchPixels = 256;
inline void PrefetchSpan(const Context& cx, int j, int xl, int n) {
  if (n > kPrefetchPixels) return;
  const char* p = reinterpret_cast<const char*>(cx.target->Row(j) + xl);
  const char* end = p + size_t(n) * sizeof(Color32);
  for (; p < end; p += 64) __builtin_prefetch(p, 1);
  __builtin_prefetch(end - 1, 1);
}

// Whether a row of a one-to-one sprite may be copied, when known before
// its span is drawn (the rows of a rectangle work it out ahead).
enum class RowCopy : uint8_t { Unknown, Yes, No };

// Whether rows that read their texels one to one may be copied: a bilinear
// read at weight 0 of a transparent texel gives (0, 0, 0, 0), not the
// texel, so only blends that ignore it may copy.
bool MayCopy(const Context& cx, const Setup& st) {
  return st.fast && (cx.shader->blend() != pixel::BlendMode::Opaque ||
                     cx.u->tex[0].filter == FilterMode::Point || cx.src_opaque);
}

const raster::TexelGroups* GroupsOf(Context& cx) {
  if (!cx.groups_looked) {
    cx.groups_looked = true;
    const pixel::Sampler& s0 = cx.u->tex[0];
    const raster::TexelGroups* g = s0.source ? s0.source->texelGroups() : nullptr;
    if (g && g->useful && g->width == s0.width && g->height == s0.height &&
        s0.data == s0.source->data())
      cx.groups = g;
  }
  return cx.groups;
}

// Rows of the whole texture, ty0 to ty0 + m - 1, one to one over target rows
// j0 on (from column xl) by their texel groups; false when the draw is not
// one for them (its rows are then drawn one by one).
bool RectByGroups(Context& cx, const Setup& st, int64_t ty0, int m, int j0, int xl) {
  const pixel::Sampler& s0 = cx.u->tex[0];
  if (cx.shader->blend() != pixel::BlendMode::Alpha || (st.white && cx.src_opaque)) return false;
  const raster::TexelGroups* g = GroupsOf(cx);
  if (!g) return false;
  const Color32 tint = st.in.tint;
  Color32* dst = cx.target->Row(j0) + xl;
  const ptrdiff_t stride = cx.target->width();
#if defined(WIMO_HAVE_AVX2_PATH)
  if (cx.simd == SimdLevel::Avx2) {
    const bool store = tint.a == 255;
    if (st.white)
      store ? RectByGroupsAvx2<true, true>(*g, s0.data, int(ty0), m, dst, stride, tint)
            : RectByGroupsAvx2<true, false>(*g, s0.data, int(ty0), m, dst, stride, tint);
    else
      store ? RectByGroupsAvx2<false, true>(*g, s0.data, int(ty0), m, dst, stride, tint)
            : RectByGroupsAvx2<false, false>(*g, s0.data, int(ty0), m, dst, stride, tint);
    return true;
  }
#endif
  for (int k = 0; k < m; ++k, dst += stride)
    OverRowByGroups(*g, int(ty0) + k, s0.data + size_t(ty0 + k) * size_t(s0.width), dst, tint,
                    st.white, cx.simd);
  return true;
}

// n pixels from dst of texels (tx + i, ty), read one to one.
inline void CopyRow(const Context& cx, const Setup& st, Color32* dst, int64_t tx, int64_t ty,
                    int n) {
  const pixel::Sampler& s0 = cx.u->tex[0];
  const Color32* row = s0.data + size_t(ty) * size_t(s0.width);
  cx.fast_row(dst, row + tx, n, st.in.tint, st.white, cx.src_opaque, cx.simd);
}

// The scaled rows of a sprite draw, made at its first scaled span.
raster::ScaledRows& RowsOf(const Context& cx, Setup& st) {
  if (!st.rows) {
    const bool store = cx.shader->blend() == pixel::BlendMode::Opaque ||
                       (cx.opaque_store && st.in.tint.a == 255);
    st.rows.emplace(cx.simd, cx.u->tex[0], st.in.step.u, st.in.tint, store, cx.src_opaque,
                    cx.src_white);
  }
  return *st.rows;
}

// The span of row j from xl, n pixels, with texture u and v at its first
// pixel centre already evaluated.
void DrawSpanUV(Context& cx, Setup& st, int j, int xl, int n, float u, float v,
                RowCopy row = RowCopy::Unknown, int64_t row_ty = 0) {
  Color32* dst = cx.target->Row(j) + xl;
  SpanInputs& in = st.in;
  in.start.u = u;
  in.start.v = v;
  if (st.sprite) {
    const pixel::Sampler& s0 = cx.u->tex[0];
    int64_t tx = 0, ty = 0;
    bool copy = false;
    if (MayCopy(cx, st)) {
      if (row == RowCopy::Unknown) {
        copy = OneToOne(st, s0, u, in.step.u, v, n, &tx, &ty);
      } else if (row == RowCopy::Yes) {
        ty = row_ty;
        copy = OneToOneCols(st, s0, u, in.step.u, n, &tx);
      }
    }
    if (copy) {
      CopyRow(cx, st, dst, tx, ty, n);
      return;
    }
    if (st.scaled) {
      RowsOf(cx, st).Row(in.start.u, in.start.v, dst, n);
      return;
    }
  }
  if (st.affine) {
    raster::AffineSpan(cx.simd, cx.u->tex[0], in.start.u, in.step.u, in.start.v, in.step.v, in.tint,
                       cx.src_opaque, dst, n);
    return;
  }
  const double px = xl + 0.5, py = j + 0.5;
  in.start.lx = float(st.eval(2, px, py));
  in.start.ly = float(st.eval(3, px, py));
  if (!st.flat)
    for (int k = 0; k < 4; ++k) in.c0[k] = float(st.eval(4 + k, px, py));
  cx.span(*cx.u, in, dst, n);
}

// Rows j0..j0+m-1 of a rectangle (rows before j_end prefetched), n pixels
// from xl, row k's texture u and v at its first pixel centre in us[k] and
// vs[k]: short scaled rows drawn together, the others one by one.
void DrawSpansUV(Context& cx, Setup& st, int j0, int j_end, int xl, int n, const float* us,
                 const float* vs, const RowCopy* rows, const int64_t* tys, int m) {
  if (st.sprite && st.scaled && !MayCopy(cx, st) && n <= raster::ScaledRows::kShortMax) {
    const ptrdiff_t stride = cx.target->width();
    RowsOf(cx, st).ShortRows(us, vs, cx.target->Row(j0) + xl, stride, n, m);
    return;
  }
  for (int k = 0; k < m; ++k) {
    const int j = j0 + k;
    if (j + kPrefetchRows < j_end) PrefetchSpan(cx, j + kPrefetchRows, xl, n);
    DrawSpanUV(cx, st, j, xl, n, us[k], vs[k], rows[k], tys[k]);
  }
}

void DrawSpan(Context& cx, Setup& st, int j, int xl, int n) {
  const double px = xl + 0.5, py = j + 0.5;
  // Texture u and v first: the sprite spans read no more.
  DrawSpanUV(cx, st, j, xl, n, float(st.eval(0, px, py)), float(st.eval(1, px, py)));
}

void RasterTriangle(Context& cx, const RasterVertex* v0, const RasterVertex* v1,
                    const RasterVertex* v2) {
  Snapped p0 = Snap(*v0), p1 = Snap(*v1), p2 = Snap(*v2);
  int64_t area = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
  if (area == 0) return;
  if (area < 0) {  // draw both windings: make it counter-clockwise
    std::swap(v1, v2);
    std::swap(p1, p2);
  }
  // Rows and columns whose centres may be covered.
  const int64_t miny = std::min({p0.y, p1.y, p2.y}), maxy = std::max({p0.y, p1.y, p2.y});
  const int64_t minx = std::min({p0.x, p1.x, p2.x}), maxx = std::max({p0.x, p1.x, p2.x});
  const int jy0 = int(std::max<int64_t>(cx.sy0, FloorDiv(miny - kSub / 2, kSub)));
  const int jy1 = int(std::min<int64_t>(cx.sy1, CeilDiv(maxy - kSub / 2, kSub) + 1));
  const int64_t ix0 = std::max<int64_t>(cx.sx0, FloorDiv(minx - kSub / 2, kSub));
  const int64_t ix1 = std::min<int64_t>(cx.sx1, CeilDiv(maxx - kSub / 2, kSub) + 1);
  if (jy0 >= jy1 || ix0 >= ix1) return;
  Setup st;
  if (!MakeSetup(cx, *v0, *v1, *v2, p0, p1, p2, st)) return;

  const Edge edges[3] = {MakeEdge(p0.x, p0.y, p1.x, p1.y), MakeEdge(p1.x, p1.y, p2.x, p2.y),
                         MakeEdge(p2.x, p2.y, p0.x, p0.y)};
  double inv_step[3];
  for (int k = 0; k < 3; ++k) inv_step[k] = edges[k].A ? 1.0 / double(edges[k].A * kSub) : 0.0;
  uint64_t pixels = 0;
  for (int j = jy0; j < jy1; ++j) {
    const int64_t py = int64_t(j) * kSub + kSub / 2;
    int64_t lo = ix0, hi = ix1;
    for (int k = 0; k < 3 && lo < hi; ++k) {
      // Centre i is inside when A * kSub * i + K > 0. The bound comes from a
      // floating-point estimate corrected by the exact integer test.
      const Edge& e = edges[k];
      const int64_t K = e.B * py + e.C + e.A * (kSub / 2);
      const int64_t step = e.A * kSub;
      auto inside = [&](int64_t i) { return step * i + K > 0; };
      if (e.A > 0) {
        int64_t b = FloorD(-double(K) * inv_step[k]) + 1;
        while (!inside(b)) ++b;
        while (inside(b - 1)) --b;
        lo = std::max(lo, b);
      } else if (e.A < 0) {
        int64_t b = -FloorD(double(K) * inv_step[k]);  // ceil(-K / step)
        while (inside(b)) ++b;
        while (!inside(b - 1)) --b;
        hi = std::min(hi, b);
      } else if (K <= 0) {
        hi = lo;
      }
    }
    if (lo >= hi) continue;
    pixels += uint64_t(hi - lo);
    DrawSpan(cx, st, j, int(lo), int(hi - lo));
  }
  Rasterizer::stats().triangles += 1;
  Rasterizer::stats().pixels += pixels;
}

// Two triangles that make an axis-aligned rectangle split along a diagonal,
// with attributes affine over it (sprites, particles): drawn as one
// rectangle, which covers the same pixels under the fill rule (left and top
// edges in, right and bottom out) with one span per row.
bool TryRect(Context& cx, const RasterVertex* verts, size_t nv, const uint32_t* id) {
  for (int k = 0; k < 6; ++k)
    if (id[k] >= nv) return false;
  if (id[0] == id[1] || id[1] == id[2] || id[0] == id[2] || id[3] == id[4] || id[4] == id[5] ||
      id[3] == id[5])
    return false;
  auto in_first = [&](uint32_t v) { return v == id[0] || v == id[1] || v == id[2]; };
  uint32_t shared[2], extra = 0;
  int ns = 0, ne = 0;
  for (int k = 3; k < 6; ++k) {
    if (in_first(id[k])) {
      if (ns < 2) shared[ns] = id[k];
      ++ns;
    } else {
      extra = id[k];
      ++ne;
    }
  }
  if (ns != 2 || ne != 1) return false;
  const RasterVertex &a = verts[id[0]], &b = verts[id[1]], &c = verts[id[2]], &d = verts[extra];
  for (const RasterVertex* v : {&a, &b, &c, &d})
    if (!Finite(*v) || Far(*v)) return false;
  const Snapped pa = Snap(a), pb = Snap(b), pc = Snap(c), pd = Snap(d);
  const int64_t x0 = std::min({pa.x, pb.x, pc.x, pd.x}), x1 = std::max({pa.x, pb.x, pc.x, pd.x});
  const int64_t y0 = std::min({pa.y, pb.y, pc.y, pd.y}), y1 = std::max({pa.y, pb.y, pc.y, pd.y});
  if (x0 == x1 || y0 == y1) return false;
  int corners = 0;
  for (Snapped p : {pa, pb, pc, pd}) {
    if ((p.x != x0 && p.x != x1) || (p.y != y0 && p.y != y1)) return false;
    corners |= 1 << ((p.x == x1) + 2 * (p.y == y1));
  }
  if (corners != 15) return false;
  // The shared pair must be a diagonal, or the triangles overlap.
  const Snapped s0 = Snap(verts[shared[0]]), s1 = Snap(verts[shared[1]]);
  if (s0.x == s1.x || s0.y == s1.y) return false;
  Setup st;
  if (!MakeSetup(cx, a, b, c, pa, pb, pc, st)) return false;
  // The fourth corner must lie on the same attribute planes.
  double ad[kAttrs];
  Attrs(d, cx.u->color, ad);
  const double dx = double(pd.x) / kSub, dy = double(pd.y) / kSub;
  for (int k = 0; k < kAttrs; ++k)
    if (std::fabs(st.eval(k, dx, dy) - ad[k]) > 1e-6 * (1.0 + std::fabs(ad[k]))) return false;
  const int64_t i0 = std::max<int64_t>(cx.sx0, CeilDiv(x0 - kSub / 2, kSub));
  const int64_t i1 = std::min<int64_t>(cx.sx1, CeilDiv(x1 - kSub / 2, kSub));
  const int64_t j0 = std::max<int64_t>(cx.sy0, FloorDiv(y0 - kSub / 2, kSub) + 1);
  const int64_t j1 = std::min<int64_t>(cx.sy1, FloorDiv(y1 - kSub / 2, kSub) + 1);
  if (i0 < i1 && j0 < j1 && MayCopy(cx, st) && st.pl[0].dy == 0.0) {
    // Every row read one to one from consecutive texel rows (texture u the
    // same on every row): checked once for the rectangle.
    const int n = int(i1 - i0), m = int(j1 - j0);
    const double px = double(i0) + 0.5, py = double(j0) + 0.5;
    const pixel::Sampler& s0 = cx.u->tex[0];
    int64_t tx = 0, ty = 0;
    if (OneToOneCols(st, s0, float(st.eval(0, px, py)), st.in.step.u, n, &tx) &&
        OneToOneRows(s0, st.eval(1, px, py), st.pl[1].dy, m, &ty)) {
      // Whole rows (a sprite not cut by the target's edges) by their texel groups.
      const bool whole = tx == 0 && n == s0.width && RectByGroups(cx, st, ty, m, int(j0), int(i0));
      for (int k = 0; k < m && !whole; ++k) {
        const int j = int(j0) + k;
        if (k + kPrefetchRows < m) PrefetchSpan(cx, j + kPrefetchRows, int(i0), n);
        CopyRow(cx, st, cx.target->Row(j) + i0, tx, ty + k, n);
      }
      Rasterizer::stats().triangles += 2;
      Rasterizer::stats().pixels += uint64_t(n) * uint64_t(m);
      return true;
    }
  }
  if (i0 < i1) {
    // Each row's texture coordinates (and, one to one, its texel row) are
    // worked out for a batch of rows first: independent of each other, they
    // overlap, where row by row each would wait for the last row's span.
    constexpr int kBatch = 16;
    float us[kBatch], vs[kBatch];
    int64_t tys[kBatch];
    RowCopy rows[kBatch];
    const int n = int(i1 - i0);
    const double px = double(i0) + 0.5;
    const pixel::Sampler& s0 = cx.u->tex[0];
    for (int64_t jb = j0; jb < j1; jb += kBatch) {
      const int m = int(std::min<int64_t>(kBatch, j1 - jb));
      for (int k = 0; k < m; ++k) {
        const double py = double(jb + k) + 0.5;
        us[k] = float(st.eval(0, px, py));
        vs[k] = float(st.eval(1, px, py));
      }
      for (int k = 0; k < m; ++k) {
        tys[k] = 0;
        rows[k] = !st.fast                          ? RowCopy::Unknown
                  : OneToOneRow(s0, vs[k], &tys[k]) ? RowCopy::Yes
                                                    : RowCopy::No;
      }
      DrawSpansUV(cx, st, int(jb), int(j1), int(i0), n, us, vs, rows, tys, m);
    }
  }
  Rasterizer::stats().triangles += 2;
  if (i0 < i1 && j0 < j1) Rasterizer::stats().pixels += uint64_t((i1 - i0) * (j1 - j0));
  return true;
}

RasterVertex Lerp(const RasterVertex& a, const RasterVertex& b, float t) {
  RasterVertex r;
  auto L = [t](float x, float y) { return x + (y - x) * t; };
  r.x = L(a.x, b.x);
  r.y = L(a.y, b.y);
  r.z = L(a.z, b.z);
  r.u = L(a.u, b.u);
  r.v = L(a.v, b.v);
  r.color = {L(a.color.r, b.color.r), L(a.color.g, b.color.g), L(a.color.b, b.color.b),
             L(a.color.a, b.color.a)};
  r.lx = L(a.lx, b.lx);
  r.ly = L(a.ly, b.ly);
  return r;
}

// Clips a triangle with far-away corners to a box around the scissor and
// draws the pieces (a fan of the clipped polygon).
void ClipAndRaster(Context& cx, const RasterVertex& a, const RasterVertex& b,
                   const RasterVertex& c) {
  std::vector<RasterVertex> poly{a, b, c}, next;
  const float lim[4] = {float(cx.sx0 - 1), float(cx.sx1 + 1), float(cx.sy0 - 1), float(cx.sy1 + 1)};
  for (int side = 0; side < 4 && !poly.empty(); ++side) {
    next.clear();
    auto d = [&](const RasterVertex& v) {
      switch (side) {
        case 0:
          return v.x - lim[0];
        case 1:
          return lim[1] - v.x;
        case 2:
          return v.y - lim[2];
        default:
          return lim[3] - v.y;
      }
    };
    for (size_t i = 0; i < poly.size(); ++i) {
      const RasterVertex& p = poly[i];
      const RasterVertex& q = poly[(i + 1) % poly.size()];
      float dp = d(p), dq = d(q);
      if (dp >= 0) next.push_back(p);
      if ((dp >= 0) != (dq >= 0)) next.push_back(Lerp(p, q, dp / (dp - dq)));
    }
    poly.swap(next);
  }
  for (size_t i = 1; i + 1 < poly.size(); ++i) RasterTriangle(cx, &poly[0], &poly[i], &poly[i + 1]);
}

}  // namespace

RasterStats& Rasterizer::stats() {
  static RasterStats s;
  return s;
}

RasterOptions& Rasterizer::options() {
  static RasterOptions o;
  return o;
}

void Rasterizer::ResetOptions() {
  options() = RasterOptions{};
}

SimdLevel Rasterizer::simdLevel() {
  SimdLevel want = options().simd;
#if defined(__SSE2__)
  if (want == SimdLevel::Avx2 && !raster::CpuHasAvx2()) want = SimdLevel::Sse2;
  return want;
#else
  return SimdLevel::Scalar;
#endif
}

void Rasterizer::Draw(Texture& target, const RectInt& scissor, const DrawList& list,
                      const Material& material) {
  const Shader* shader = material.shader();
  if (!shader || list.indices.empty()) return;
  ShaderUniforms u;
  shader->prepare()(DrawProperties{material, list.main_texture}, u);
  u.color = material.color();
  DrawTriangles(target, scissor, list.vertices.data(), list.vertices.size(), list.indices.data(),
                list.indices.size(), *shader, u);
}

void Rasterizer::DrawTriangles(Texture& target, const RectInt& scissor,
                               const RasterVertex* vertices, size_t vertex_count,
                               const uint32_t* indices, size_t index_count, const Shader& shader,
                               const ShaderUniforms& uniforms) {
  Context cx;
  cx.target = &target;
  cx.sx0 = std::max(0, scissor.x);
  cx.sy0 = std::max(0, scissor.y);
  cx.sx1 = std::min(target.width(), scissor.x + scissor.width);
  cx.sy1 = std::min(target.height(), scissor.y + scissor.height);
  if (cx.sx0 >= cx.sx1 || cx.sy0 >= cx.sy1) return;
  cx.shader = &shader;
  cx.u = &uniforms;
  raster::BeginDraw();
  const RasterOptions& opt = Rasterizer::options();
  cx.simd = Rasterizer::simdLevel();
  cx.span = opt.fast_paths && shader.fastSpan() ? shader.fastSpan() : shader.span();
  const bool sprite_shader = shader.mainTexTimesTint() && opt.fast_paths;
  cx.fast_row = sprite_shader ? FastRowFor(shader.blend()) : nullptr;
  cx.src_opaque = false;
  cx.src_white = false;
  if (cx.fast_row && uniforms.tex[0].source) {
    cx.src_opaque = uniforms.tex[0].source->IsOpaque();
    if (!cx.src_opaque && uniforms.tex[0].filter == FilterMode::Bilinear)
      cx.src_white = uniforms.tex[0].source->VisibleTexelsAreWhite();
  }
  cx.opaque_store = cx.src_opaque && opt.opaque_path;
  // Texture x tint whose alpha rounds to 0 at every vertex (so everywhere
  // between) changes nothing under these blends: skip it.
  if (sprite_shader && shader.blend() != pixel::BlendMode::Opaque) {
    bool invisible = true;
    for (size_t i = 0; i < index_count && invisible; ++i)
      if (indices[i] < vertex_count)
        invisible = vertices[indices[i]].color.a * uniforms.color.a < 1.0f / 1024.0f;
    if (invisible) return;
  }
  for (size_t i = 0; i + 2 < index_count; i += 3) {
    if (i + 5 < index_count && TryRect(cx, vertices, vertex_count, indices + i)) {
      i += 3;
      continue;
    }
    uint32_t i0 = indices[i], i1 = indices[i + 1], i2 = indices[i + 2];
    if (i0 >= vertex_count || i1 >= vertex_count || i2 >= vertex_count) continue;
    const RasterVertex &a = vertices[i0], &b = vertices[i1], &c = vertices[i2];
    if (!Finite(a) || !Finite(b) || !Finite(c)) continue;
    if (Far(a) || Far(b) || Far(c))
      ClipAndRaster(cx, a, b, c);
    else
      RasterTriangle(cx, &a, &b, &c);
  }
  target.MarkChanged();
}

bool Rasterizer::Overwrites(const Texture& target, const RectInt& scissor, const DrawList& list,
                            const Material& material) {
  const Shader* shader = material.shader();
  if (!shader || !shader->mainTexTimesTint() || list.indices.size() != 6) return false;
  const pixel::BlendMode blend = shader->blend();
  if (blend != pixel::BlendMode::Alpha && blend != pixel::BlendMode::Opaque) return false;
  const int sx0 = std::max(0, scissor.x), sy0 = std::max(0, scissor.y);
  const int sx1 = std::min(target.width(), scissor.x + scissor.width);
  const int sy1 = std::min(target.height(), scissor.y + scissor.height);
  if (sx0 >= sx1 || sy0 >= sy1) return false;
  const uint32_t* id = list.indices.data();
  Snapped p[6];
  for (int k = 0; k < 6; ++k) {
    if (id[k] >= list.vertices.size()) return false;
    const RasterVertex& v = list.vertices[id[k]];
    if (!Finite(v) || Far(v)) return false;
    p[k] = Snap(v);
  }
  int64_t x0 = p[0].x, x1 = x0, y0 = p[0].y, y1 = y0;
  for (const Snapped& q : p) {
    x0 = std::min(x0, q.x);
    x1 = std::max(x1, q.x);
    y0 = std::min(y0, q.y);
    y1 = std::max(y1, q.y);
  }
  // Each triangle three distinct corners of the rectangle, the two leaving
  // out opposite corners: its two halves, which the fill rule draws with no
  // gap between them.
  int left_out[2];
  for (int t = 0; t < 2; ++t) {
    int mask = 0;
    for (int k = 3 * t; k < 3 * t + 3; ++k) {
      if ((p[k].x != x0 && p[k].x != x1) || (p[k].y != y0 && p[k].y != y1)) return false;
      const int bit = 1 << ((p[k].x == x1) + 2 * (p[k].y == y1));
      if (mask & bit) return false;
      mask |= bit;
    }
    left_out[t] = ~mask & 15;
  }
  if ((left_out[0] | left_out[1]) != 9 && (left_out[0] | left_out[1]) != 6) return false;
  // Every pixel centre of the area strictly inside.
  if (!(x0 < int64_t(sx0) * kSub + kSub / 2 && int64_t(sx1 - 1) * kSub + kSub / 2 < x1 &&
        y0 < int64_t(sy0) * kSub + kSub / 2 && int64_t(sy1 - 1) * kSub + kSub / 2 < y1))
    return false;
  ShaderUniforms u;
  shader->prepare()(DrawProperties{material, list.main_texture}, u);
  // A draw reading the target itself would read what was there.
  for (const pixel::Sampler& t : u.tex)
    if (t.source == &target || (t.data && t.data == target.data())) return false;
  if (blend == pixel::BlendMode::Opaque) return true;
  // Straight-alpha over of a source of full alpha replaces the destination.
  const float a = material.color().a;
  for (int k = 0; k < 6; ++k)
    if (!(list.vertices[id[k]].color.a * a >= 1.0f)) return false;
  const pixel::Sampler& s = u.tex[0];
  return s.bound() && s.source && s.data == s.source->data() && s.width == s.source->width() &&
         s.height == s.source->height() && s.source->IsOpaque();
}

void Rasterizer::FillRect(Texture& target, const RectInt& rect, Color32 c) {
  int x0 = std::max(0, rect.x), y0 = std::max(0, rect.y);
  int x1 = std::min(target.width(), rect.x + rect.width);
  int y1 = std::min(target.height(), rect.y + rect.height);
  if (x0 >= x1 || y0 >= y1) return;
  Rasterizer::stats().filled += uint64_t(x1 - x0) * uint64_t(y1 - y0);
  for (int y = y0; y < y1; ++y) raster::FillRow(target.Row(y) + x0, x1 - x0, c);
  target.MarkChanged();
}

}  // namespace engine
