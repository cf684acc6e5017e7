#include "scaled_span.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/render/texture.h"
#include "engine/render/span_cache.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define WIMO_SCALED_AVX2 1
#endif

namespace engine::raster {
using detail::SpanCtx;
namespace {

typedef uint32_t U8 __attribute__((vector_size(32)));
typedef int32_t I8 __attribute__((vector_size(32)));
typedef float F8 __attribute__((vector_size(32)));
typedef uint32_t U4 __attribute__((vector_size(16)));
typedef int32_t I4 __attribute__((vector_size(16)));
typedef double D4 __attribute__((vector_size(32)));

// Field by field: `SpanCtx c{}` compiles to a rep stos, whose start-up cost
// is a large part of a short span (a particle's, a glyph's).
inline void Clear(SpanCtx& c) {
  c.s = nullptr;
  c.u0 = c.du = c.v = c.fw = c.dv = c.fh = 0.0f;
  c.r0 = c.r1 = nullptr;
  c.uy = c.wy = 0;
  c.tint = Color32{0, 0, 0, 0};
  c.bilinear = c.store = c.src_opaque = c.src_white = false;
  c.window = 0;
  c.e0 = c.slope = c.bias = 0.0;
  c.pos = nullptr;
  c.across = nullptr;
  c.h0 = c.h1 = nullptr;
}

// What the mask of "Masked/Mask" reads at pixel i: the local position at
// (lx + i dlx, ly + i dly) and the rows of its matrix.
struct MaskInputs {
  float lx, dlx, ly, dly;
  float m[6];  // u = m0 lx + m1 ly + m2, v = m3 lx + m4 ly + m5
  bool invert;
};

// The positions of the last span shape: the rows of one unrotated draw
// repeat the same u0, du and length, so they are computed once per draw.
struct PositionCache {
  float u0 = 0, du = 0;
  int n = -1, width = 0;
  bool bilinear = false;
  bool ok = false;           // every position in the integer range
  int lo = 0, hi = 0;        // pixels that need no wrapping
  std::vector<int32_t> pos;  // n + 8 entries
  uint64_t generation = 0;   // bumped whenever the shape changes
  std::vector<uint32_t> across;  // two-pass weights for lo..hi, when made
  bool across_ready = false;
};
thread_local PositionCache position_cache;

// Texel rows weighted across, kept for the other rows of the same draw that
// read them (an enlarged texture reads each row for several output rows).
struct AcrossRows {
  uint64_t draw = 0;  // bumped by BeginDraw: a texture may change between draws
  struct Slot {
    uint64_t draw = 0, shape = 0, used = 0;
    const Color32* row = nullptr;
    std::vector<int16_t> h;
  } slot[2];
  uint64_t clock = 0;
};
thread_local AcrossRows across_rows;

// One pixel exactly as the general span loop shades and blends it.
void ScalarPixel(const SpanCtx& c, Color32& d, int i) {
  const float u = c.u0 + static_cast<float>(i) * c.du;
  const Color32 s = pixel::Mul(c.s->Sample(u, c.v + static_cast<float>(i) * c.dv), c.tint);
  if (c.store)
    d = s;
  else
    pixel::BlendOver(d, s);
}

// The float positions of pixels 0..n-1 in 1/256 texel (bilinear) or texels
// (point), as the sampler computes them, into out[0..n+8) eight at a time;
// false when one is out of the integer range.
bool Positions(const SpanCtx& c, int n, int32_t* out) {
  const I8 iota = {0, 1, 2, 3, 4, 5, 6, 7};
  I8 bad = I8{};
  for (int i = 0; i < n; i += 8) {
    const F8 fi = __builtin_convertvector(iota + i, F8);
    F8 t = (c.u0 + fi * c.du) * c.fw;
    if (c.bilinear) t = (t - 0.5f) * 256.0f + 0.5f;
    const F8 mag = t < 0.0f ? -t : t;
    bad |= ((mag < 1e9f) == 0) & ((iota + i) < n);
    I8 it = __builtin_convertvector(mag < 1e9f ? t : F8{}, I8);
    it -= (I8)(t < __builtin_convertvector(it, F8)) & 1;
    std::memcpy(out + i, &it, sizeof it);
  }
  uint64_t w[4];
  std::memcpy(w, &bad, sizeof w);
  return (w[0] | w[1] | w[2] | w[3]) == 0;
}

// No wrapping needed: every texel read lies in the texture.
bool Inside(const SpanCtx& c, int32_t p) {
  const int w = c.s->width;
  if (c.bilinear) {
    const int x0 = p >> 8;
    return x0 >= 0 && x0 + 1 < w;
  }
  return p >= 0 && p < w;
}

uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

uint32_t Packed(Color32 c) {
  return uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16 | uint32_t(c.a) << 24;
}

// The sampler reads its texture's current pixels: what a kept span may be
// keyed on (the texture's uid and version stand for those pixels).
bool SamplesItsTexture(const pixel::Sampler& s) {
  return s.source && s.data && s.data == s.source->data() && s.width == s.source->width() &&
         s.height == s.source->height();
}

void TextureWords(const pixel::Sampler& s, SpanKey& k) {
  k.w[1] = s.source->uid();
  k.w[2] = s.source->version();
  k.w[3] = uint64_t(reinterpret_cast<uintptr_t>(s.data));
  k.w[4] = uint64_t(uint32_t(s.width)) | uint64_t(uint32_t(s.height)) << 32;
}

namespace sse2 {
#define WIMO_KERNEL_AVX2 0
#include "scaled_span_kernel.inc"
#undef WIMO_KERNEL_AVX2
}  // namespace sse2

#if defined(WIMO_SCALED_AVX2)
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
namespace avx2 {
#define WIMO_KERNEL_AVX2 1
#include "scaled_span_kernel.inc"
#undef WIMO_KERNEL_AVX2
}  // namespace avx2
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#endif

#if defined(WIMO_SCALED_AVX2)
// Weights (256 - wx) | wx << 16 of pixels lo.. in the order of the across
// pass: per group of eight, pixels 0 and 4, 1 and 5, 2 and 6, 3 and 7, each
// repeated for the four channels.
void MakeAcrossWeights(PositionCache& pc) {
  const int groups = (pc.hi - pc.lo + 7) / 8;
  pc.across.assign(size_t(groups) * 32, 0);
  const int order[8] = {0, 4, 1, 5, 2, 6, 3, 7};
  for (int g = 0; g < groups; ++g)
    for (int k = 0; k < 8; ++k) {
      const int i = std::min(pc.lo + g * 8 + order[k], pc.hi - 1);
      const uint32_t wx = uint32_t(pc.pos[size_t(i)] & 255);
      for (int ch = 0; ch < 4; ++ch) pc.across[size_t(g) * 32 + size_t(k) * 4 + ch] = (256 - wx) | wx << 16;
    }
  pc.across_ready = true;
}

// Row `row` weighted across, from the kept slots or made now in the slot
// that does not hold `keep`.
const int16_t* AcrossFor(const SpanCtx& c, const PositionCache& pc, const Color32* row,
                         const int16_t* keep) {
  AcrossRows& ar = across_rows;
  ++ar.clock;
  for (auto& s : ar.slot)
    if (s.row == row && s.draw == ar.draw && s.shape == pc.generation) {
      s.used = ar.clock;
      return s.h.data();
    }
  AcrossRows::Slot* s = &ar.slot[0];
  if (ar.slot[0].h.data() == keep && keep)
    s = &ar.slot[1];
  else if (ar.slot[1].h.data() != keep && ar.slot[1].used < ar.slot[0].used)
    s = &ar.slot[1];
  const size_t size = size_t((pc.hi - pc.lo + 7) / 8) * 32;
  if (s->h.size() < size) s->h.resize(size);
  avx2::AcrossRow(c, row, s->h.data(), pc.lo, pc.hi);
  s->row = row;
  s->draw = ar.draw;
  s->shape = pc.generation;
  s->used = ar.clock;
  return s->h.data();
}
#endif

// The mask's alpha at each pixel of the span, at `level`.
void MaskAlphas(SimdLevel level, const pixel::Sampler& ms, const MaskInputs& mi, uint8_t* out,
                int n) {
  const bool bilinear = ms.filter == FilterMode::Bilinear;
  if (level == SimdLevel::Scalar) {
    for (int i = 0; i < n; ++i) {
      const float fi = static_cast<float>(i);
      const float lx = mi.lx + fi * mi.dlx, ly = mi.ly + fi * mi.dly;
      uint32_t a = ms.SampleAlphaBordered(mi.m[0] * lx + mi.m[1] * ly + mi.m[2],
                                          mi.m[3] * lx + mi.m[4] * ly + mi.m[5]);
      if (mi.invert) a = 255 - a;
      out[i] = uint8_t(a);
    }
  }
#if defined(WIMO_SCALED_AVX2)
  else if (level == SimdLevel::Avx2 && CpuHasAvx2())
    bilinear ? avx2::MaskRow<true>(ms, mi, out, n) : avx2::MaskRow<false>(ms, mi, out, n);
#endif
  else
    bilinear ? sse2::MaskRow<true>(ms, mi, out, n) : sse2::MaskRow<false>(ms, mi, out, n);
}

}  // namespace

void MaskedSpan(const ShaderUniforms& u, const SpanInputs& in, Color32* dst, int n) {
  thread_local std::vector<Color32> tmp;
  if (tmp.size() < size_t(n)) tmp.resize(size_t(n));
  Color32* t = tmp.data();
  const SimdLevel level = Rasterizer::simdLevel();
  const pixel::Sampler& s0 = u.tex[0];
  const Fragment s = in.start, d = in.step;
  // The main texture x tint: the sprite span when rows keep one v.
  if (in.flat_tint && s0.bound() && d.v == 0.0f) {
    ScaledSpan(level, s0, s.u, d.u, s.v, in.tint, true, s0.source && s0.source->IsOpaque(), t, n);
  } else {
    for (int i = 0; i < n; ++i) {
      const float fi = static_cast<float>(i);
      const Color32 tint = in.flat_tint ? in.tint
                                        : pixel::ToColor32(in.c0[0] + fi * in.dc[0],
                                                           in.c0[1] + fi * in.dc[1],
                                                           in.c0[2] + fi * in.dc[2],
                                                           in.c0[3] + fi * in.dc[3]);
      t[i] = pixel::Mul(s0.Sample(s.u + fi * d.u, s.v + fi * d.v), tint);
    }
  }
  const pixel::Sampler& ms = u.tex[1];
  if (ms.bound()) {
    const Matrix4x4& m = u.matrix;
    const MaskInputs mi{s.lx, d.lx, s.ly, d.ly,
                        {m(0, 0), m(0, 1), m(0, 3), m(1, 0), m(1, 1), m(1, 3)}, u.ints[0] != 0};
    // A still mask under a still sprite reads the same alphas every frame.
    uint8_t* alpha = nullptr;
    bool hit = false;
    if (n >= kSpanCacheMinPixels && SamplesItsTexture(ms)) {
      SpanKey k;
      k.w[0] = 2 | uint64_t(level) << 8 | uint64_t(ms.filter) << 16 | uint64_t(ms.wrap) << 24 |
               uint64_t(mi.invert) << 32;
      TextureWords(ms, k);
      k.w[5] = Bits(mi.dlx) | uint64_t(Bits(mi.dly)) << 32;
      k.w[6] = Bits(mi.m[0]) | uint64_t(Bits(mi.m[1])) << 32;
      k.w[7] = Bits(mi.m[2]) | uint64_t(Bits(mi.m[3])) << 32;
      k.w[8] = Bits(mi.m[4]) | uint64_t(Bits(mi.m[5])) << 32;
      k.w[9] = uint64_t(n);
      k.row = Bits(mi.lx) | uint64_t(Bits(mi.ly)) << 32;
      alpha = SpanCacheLookup(k, size_t(n), &hit);
    }
    thread_local std::vector<uint8_t> alphas;
    if (!alpha) {
      if (alphas.size() < size_t(n)) alphas.resize(size_t(n));
      alpha = alphas.data();
    }
    if (!hit) MaskAlphas(level, ms, mi, alpha, n);
    for (int i = 0; i < n; ++i) t[i].a = pixel::Mul8(t[i].a, alpha[i]);
  }
  OverRow(dst, t, n, Color32{255, 255, 255, 255}, true, level);
}

void AffineSpan(SimdLevel level, const pixel::Sampler& s, float u0, float du, float v0, float dv,
                Color32 tint, bool src_opaque, Color32* dst, int n) {
  SpanCtx c;
  Clear(c);
  c.s = &s;
  c.u0 = u0;
  c.du = du;
  c.v = v0;
  c.dv = dv;
  c.fw = static_cast<float>(s.width);
  c.fh = static_cast<float>(s.height);
  c.tint = tint;
  c.bilinear = s.filter == FilterMode::Bilinear;
  c.src_opaque = src_opaque;
  const bool finite = std::isfinite(u0) && std::isfinite(du) && std::isfinite(v0) &&
                      std::isfinite(dv) && s.bound();
  if (!finite || level == SimdLevel::Scalar) {
    for (int i = 0; i < n; ++i) ScalarPixel(c, dst[i], i);
    return;
  }
#if defined(WIMO_SCALED_AVX2)
  if (level == SimdLevel::Avx2 && CpuHasAvx2()) {
    avx2::Affine(c, dst, n);
    return;
  }
#endif
  sse2::Affine(c, dst, n);
}

void BeginDraw() {
  ++across_rows.draw;
  SpanCacheBeginDraw();
}

bool CpuHasAvx2() {
#if defined(WIMO_SCALED_AVX2)
  static const bool yes = __builtin_cpu_supports("avx2");
  return yes;
#else
  return false;
#endif
}

ScaledRows::ScaledRows(SimdLevel level, const pixel::Sampler& s, float du, Color32 tint,
                       bool store, bool src_opaque, bool src_white)
    : s_(&s),
      level_(level),
      avx2_(level == SimdLevel::Avx2 && CpuHasAvx2()),
      bilinear_(s.filter == FilterMode::Bilinear),
      store_(store),
      src_opaque_(src_opaque),
      src_white_(src_white),
      du_(du),
      fw_(static_cast<float>(s.width)),
      tint_(tint) {
  slope_ = double(du) * s.width;
  // 0.02 texel below the float formula's position, far more than its error.
  bias_ = (bilinear_ ? -0.5 + 1.0 / 512.0 : 0.0) - 0.02;
  window_ = std::fabs(slope_) <= 0.85 && s.width >= 9    ? 8
            : std::fabs(slope_) <= 2.1 && s.width >= 17 ? 16
                                                         : 0;
}

// Spans up to this long go wholly through the clamped body when they have
// ends past the texture's edge: one pass instead of three (a particle's rows).
constexpr int kWholeClampedSpan = 64;
// Texels per pixel across up to which the two-pass bilinear is taken.
constexpr double kDownMaxSlope = 1.5;

bool ScaledRows::Direct(float u0, float v, Color32* dst, int n, bool store, bool record,
                        bool defer) {
  const pixel::Sampler& s = *s_;
  const SimdLevel level = level_;
  SpanCtx c;
  Clear(c);
  c.s = &s;
  c.u0 = u0;
  c.du = du_;
  c.v = v;
  c.fw = fw_;
  c.tint = tint_;
  c.bilinear = bilinear_;
  c.store = store;
  c.src_opaque = src_opaque_;
  c.src_white = src_white_;
  c.e0 = double(u0) * s.width;
  c.slope = slope_;
  c.bias = bias_;
  c.window = window_;
  const float fy = v * static_cast<float>(s.height);
  int lo = 0, hi = 0;
  PositionCache& pc = position_cache;
  if (pc.n != n || pc.u0 != u0 || pc.du != du_ || pc.width != s.width ||
      pc.bilinear != c.bilinear) {
    pc.n = n;
    pc.u0 = u0;
    pc.du = du_;
    pc.width = s.width;
    pc.bilinear = c.bilinear;
    ++pc.generation;
    pc.across_ready = false;
    pc.pos.resize(size_t(n) + 16);  // eight more: a last group reads them
    pc.ok = Positions(c, n, pc.pos.data());
    if (pc.ok)
      for (int i = n; i < n + 8; ++i) pc.pos[size_t(i)] = pc.pos[size_t(n - 1)];
    // Positions are monotonic in i, so the pixels that need wrapping sit at
    // the ends of the span.
    pc.lo = 0;
    pc.hi = pc.ok ? n : 0;
    while (pc.lo < pc.hi && !Inside(c, pc.pos[size_t(pc.lo)])) ++pc.lo;
    while (pc.hi > pc.lo && !Inside(c, pc.pos[size_t(pc.hi - 1)])) --pc.hi;
  }
  const bool finite = std::fabs(fy) < 1e6f && pc.ok;
  if (finite && level != SimdLevel::Scalar) {
    if (c.bilinear) {
      const int iy = pixel::FloorToInt((fy - 0.5f) * 256.0f + 0.5f);
      c.r0 = s.data + static_cast<size_t>(s.WrapY(iy >> 8)) * s.width;
      c.r1 = s.data + static_cast<size_t>(s.WrapY((iy >> 8) + 1)) * s.width;
      c.wy = static_cast<uint32_t>(iy & 255);
      c.uy = 256 - c.wy;
    } else {
      c.r0 = s.data + static_cast<size_t>(s.WrapY(pixel::FloorToInt(fy))) * s.width;
    }
    lo = pc.lo;
    hi = pc.hi;
    c.pos = pc.pos.data();
  }
  // The ends of a span on a clamped texture read its edge texels: the
  // vector body with clamped reads (a sprite or particle whose edge pixels
  // sample half a texel past the texture's edge), but a lone pixel costs
  // less in the scalar loop than a group of eight gathered lanes.
  const bool vector_ends = c.pos && s.wrap == TextureWrapMode::Clamp;
  // Two passes pay when output rows share texel rows weighted across (an
  // enlarged texture); shrunk further, each row would weight its own two.
  const bool down = avx2_ && c.bilinear && src_opaque_ && std::fabs(slope_) < kDownMaxSlope;
  // The rows after this one with the same start and length: the same Run
  // on the same positions, with their own texel rows.
  auto keep = [&](ShortFn fn, RowsFn rows) {
    if (!record || n > kShortMax) return false;
    short_ctx_ = c;
    short_ctx_.pos = nullptr;
    std::memcpy(short_pos_, pc.pos.data(), sizeof(int32_t) * size_t(n + 8));
    short_fn_ = fn;
    rows_fn_ = rows;
    short_u0_ = u0;
    short_n_ = n;
    return defer;
  };
  if (vector_ends && !down && (lo > 0 || hi < n) && n <= kWholeClampedSpan) {
    // Clamping leaves the reads inside the texture as they are.
#if defined(WIMO_SCALED_AVX2)
    if (avx2_) {
      if (keep(avx2::PixelsFn<true>(c), avx2::RowsFn<true>(c))) return true;
      avx2::Edge(c, dst, 0, n);
    } else
#endif
    {
      if (keep(sse2::PixelsFn<true>(c), sse2::RowsFn<true>(c))) return true;
      sse2::Edge(c, dst, 0, n);
    }
    return false;
  }
  if (c.pos && !down && lo == 0 && hi == n && n > 0) {
#if defined(WIMO_SCALED_AVX2)
    if (avx2_) {
      if (keep(avx2::PixelsFn<false>(c), avx2::RowsFn<false>(c))) return true;
      avx2::Middle(c, dst, 0, n);
    } else
#endif
    {
      if (keep(sse2::PixelsFn<false>(c), sse2::RowsFn<false>(c))) return true;
      sse2::Middle(c, dst, 0, n);
    }
    return false;
  }
  auto ends = [&](int from, int to) {
    if (from >= to) return;
    if (!vector_ends || to - from < 2) {
      for (int i = from; i < to; ++i) ScalarPixel(c, dst[i], i);
      return;
    }
#if defined(WIMO_SCALED_AVX2)
    if (avx2_)
      avx2::Edge(c, dst, from, to);
    else
#endif
      sse2::Edge(c, dst, from, to);
  };
  ends(0, lo);
  if (lo < hi) {
#if defined(WIMO_SCALED_AVX2)
    if (down) {
      if (!pc.across_ready) MakeAcrossWeights(pc);
      c.across = pc.across.data();
      c.h0 = AcrossFor(c, pc, c.r0, nullptr);
      c.h1 = c.r1 == c.r0 ? c.h0 : AcrossFor(c, pc, c.r1, c.h0);
      avx2::Down(c, dst, lo, hi);
    } else if (avx2_)
      avx2::Middle(c, dst, lo, hi);
    else
#endif
      sse2::Middle(c, dst, lo, hi);
  }
  ends(std::max(hi, lo), n);
  return false;
}


#if defined(WIMO_SCALED_AVX2)
namespace {
__attribute__((target("avx2"))) void CopyRowAvx2(Color32* dst, const Color32* src, int n) {
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i + 8));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), a);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i + 8), b);
  }
  if (i < n) std::memcpy(static_cast<void*>(dst + i), src + i, size_t(n - i) * sizeof(Color32));
}

__attribute__((target("avx2"))) void FillRowAvx2(Color32* dst, int n, Color32 c) {
  uint32_t word;
  std::memcpy(&word, &c, sizeof word);
  const __m256i v = _mm256_set1_epi32(int(word));
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), v);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i + 8), v);
  }
  for (; i < n; ++i) dst[i] = c;
}
}  // namespace
#endif

void FillRow(Color32* dst, int n, Color32 c) {
#if defined(WIMO_SCALED_AVX2)
  if (n >= 64 && CpuHasAvx2()) {
    FillRowAvx2(dst, n, c);
    return;
  }
#endif
  std::fill(dst, dst + n, c);
}

void CopyRow(Color32* dst, const Color32* src, int n) {
#if defined(WIMO_SCALED_AVX2)
  if (n >= 64 && CpuHasAvx2()) {
    CopyRowAvx2(dst, src, n);
    return;
  }
#endif
  std::memcpy(static_cast<void*>(dst), src, size_t(n) * sizeof(Color32));
}

bool ScaledRows::ShortRow(float v, Color32* dst) {
  const pixel::Sampler& s = *s_;
  const float fy = v * static_cast<float>(s.height);
  if (!(std::fabs(fy) < 1e6f)) return false;
  SpanCtx& c = short_ctx_;
  c.v = v;
  c.pos = short_pos_;
  if (bilinear_) {
    const int iy = pixel::FloorToInt((fy - 0.5f) * 256.0f + 0.5f);
    c.r0 = s.data + static_cast<size_t>(s.WrapY(iy >> 8)) * s.width;
    c.r1 = s.data + static_cast<size_t>(s.WrapY((iy >> 8) + 1)) * s.width;
    c.wy = static_cast<uint32_t>(iy & 255);
    c.uy = 256 - c.wy;
  } else {
    c.r0 = s.data + static_cast<size_t>(s.WrapY(pixel::FloorToInt(fy))) * s.width;
  }
  short_fn_(c, dst, 0, short_n_);
  return true;
}

void ScaledRows::ShortRows(const float* us, const float* vs, Color32* dst, ptrdiff_t stride,
                           int n, int m) {
  int r = 0;
  while (r < m) {
    // A row of a new start is set up by the direct span, which draws it
    // unless the short rows keep it.
    const bool kept = (rows_fn_ && n == short_n_ && us[r] == short_u0_) ||
                      Direct(us[r], vs[r], dst + r * stride, n, store_, true, true);
    if (!kept) {
      ++r;
      continue;
    }
    int e = r + 1;
    while (e < m && us[e] == short_u0_) ++e;
    SpanCtx& c = short_ctx_;
    c.pos = short_pos_;
    rows_fn_(c, vs + r, dst + r * stride, stride, n, e - r);
    r = e;
  }
}

void ScaledRows::Row(float u0, float v, Color32* dst, int n) {
  const pixel::Sampler& s = *s_;
  if (n < kSpanCacheMinPixels) {
    static_assert(kShortMax < kSpanCacheMinPixels, "short rows are never kept");
    if (short_fn_ && n == short_n_ && u0 == short_u0_ && ShortRow(v, dst)) return;
    Direct(u0, v, dst, n, store_, true);
    return;
  }
  if (n >= kSpanCacheMinPixels && !(n == unkept_n_ && u0 == unkept_u0_) && SamplesItsTexture(s)) {
    SpanKey k;
    k.w[0] = 1 | uint64_t(level_) << 8 | uint64_t(s.filter) << 16 | uint64_t(s.wrap) << 24 |
             uint64_t(src_opaque_) << 32 | uint64_t(src_white_) << 33;
    TextureWords(s, k);
    k.w[5] = Bits(u0) | uint64_t(Bits(du_)) << 32;
    k.w[6] = Packed(tint_) | uint64_t(uint32_t(n)) << 32;
    k.row = Bits(v);
    bool hit = false, not_kept = false;
    uint8_t* p = SpanCacheLookup(k, size_t(n) * sizeof(Color32), &hit, &not_kept);
    if (not_kept) {
      unkept_u0_ = u0;
      unkept_n_ = n;
    }
    if (p) {
      // The shaded colours as the store writes them; blending them is what
      // the direct span does pixel by pixel.
      Color32* kept = reinterpret_cast<Color32*>(p);
      if (!hit) Direct(u0, v, kept, n, true);
      if (store_)
        CopyRow(dst, kept, n);
      else
        OverRow(dst, kept, n, Color32{255, 255, 255, 255}, true, level_);
      return;
    }
  }
  Direct(u0, v, dst, n, store_);
}

void ScaledSpan(SimdLevel level, const pixel::Sampler& s, float u0, float du, float v, Color32 tint,
                bool store, bool src_opaque, Color32* dst, int n, bool src_white) {
  ScaledRows(level, s, du, tint, store, src_opaque, src_white).Row(u0, v, dst, n);
}

}  // namespace engine::raster
