#pragma once
// The span of an unrotated sprite draw at any scale: main texture x flat tint
// along a row whose texture v is constant. Gives the bits of the general
// span loop (shader.h) for the same inputs, on every SIMD level.

#include "engine/render/pixel_ops.h"
#include "engine/render/rasterizer.h"

namespace engine::raster {

namespace detail {
// Set up by Clear(), which names every field: a field added here goes there too.
struct SpanCtx {
  const pixel::Sampler* s;
  float u0, du, v, fw;
  float dv, fh;  // turned sprites: v's change along the span; texture height
  const Color32* r0;  // bilinear: rows y0 and y0 + 1; point: the row
  const Color32* r1;
  uint32_t uy, wy;
  Color32 tint;
  bool bilinear, store, src_opaque;
  bool src_white;  // texels with some alpha are white
  // Texels eight pixels read within (8, or 16 when shrunk to half; 0:
  // any); where pixel i's first texel lies, about (e0 + i * slope + bias).
  int window;
  double e0, slope, bias;
  const int32_t* pos;  // positions of pixels 0..n-1 when cached, else null
  // Two-pass bilinear (opaque textures, AVX2): weights across in the order
  // the pass reads them, from pixel lo; the two rows weighted across.
  const uint32_t* across;
  const int16_t* h0;
  const int16_t* h1;
};
}  // namespace detail

// Pixel i samples at (u0 + i * du, v). `store` writes the shaded colour
// (an opaque texture under an opaque tint); otherwise straight-alpha over.
// `src_white`: every texel with some alpha is white (a glyph atlas), so a
// bilinear sample is white with the mixed alpha.
void ScaledSpan(SimdLevel level, const pixel::Sampler& s, float u0, float du, float v, Color32 tint,
                bool store, bool src_opaque, Color32* dst, int n, bool src_white = false);

// The rows of one such draw (the same sampler, step, tint and blend on every
// row): what depends only on those is set up once, and each Row() gives the
// bits of ScaledSpan for its inputs. Holds `s` by reference.
class ScaledRows {
 public:
  ScaledRows(SimdLevel level, const pixel::Sampler& s, float du, Color32 tint, bool store,
             bool src_opaque, bool src_white);
  // Kept rows of a repeated draw come from the span cache (span_cache.h).
  void Row(float u0, float v, Color32* dst, int n);

  // A short row (too short to keep) with the start and length of the last
  // one reuses its set-up: only its texel rows are new (a particle's rows).
  using ShortFn = void (*)(const detail::SpanCtx&, Color32*, int, int);
  static constexpr int kShortMax = 47;

  // Rows r = 0..m-1 of n <= kShortMax pixels at dst + r * stride, row r at
  // (us[r], vs[r]): Row's bits for each, rows of one start and length drawn
  // together on the set-up of the first.
  void ShortRows(const float* us, const float* vs, Color32* dst, ptrdiff_t stride, int n, int m);
  using RowsFn = void (*)(const detail::SpanCtx&, const float*, Color32*, ptrdiff_t, int, int);

 private:
  // `defer`: a row the short rows keep is left undrawn (true returned).
  bool Direct(float u0, float v, Color32* dst, int n, bool store, bool record = false,
              bool defer = false);
  bool ShortRow(float v, Color32* dst);
  detail::SpanCtx short_ctx_;
  ShortFn short_fn_ = nullptr;
  RowsFn rows_fn_ = nullptr;
  float short_u0_ = 0;
  int short_n_ = -1;
  int32_t short_pos_[kShortMax + 8];
  // The start and length of rows the span cache does not keep in this draw.
  float unkept_u0_ = 0;
  int unkept_n_ = -1;
  const pixel::Sampler* s_;
  SimdLevel level_;
  bool avx2_, bilinear_, store_, src_opaque_, src_white_;
  float du_, fw_;
  Color32 tint_;
  int window_;
  double slope_, bias_;
};

// The span of a turned sprite draw: main texture x flat tint, straight-alpha
// over, pixel i sampling at (u0 + i * du, v0 + i * dv); the general span
// loop's bits on every SIMD level.
void AffineSpan(SimdLevel level, const pixel::Sampler& s, float u0, float du, float v0, float dv,
                Color32 tint, bool src_opaque, Color32* dst, int n);

// Straight-alpha over of a row (src x tint over dst), every SIMD level
// giving pixel::BlendOver's bits.
void OverRow(Color32* dst, const Color32* src, int n, Color32 tint, bool white, SimdLevel level);

// The span loop of "Masked/Mask" (shaders.cpp): the shader's pixels, with the
// sprite span for the main texture and the mask eight pixels at a time.
void MaskedSpan(const ShaderUniforms& u, const SpanInputs& in, Color32* dst, int n);

// Called at the start of every draw: what the spans keep between the rows
// of one draw is not reused by the next (its texture may have changed).
void BeginDraw();

// dst[0..n) = src[0..n), not overlapping. Rows of a few kilobytes copy
// faster in AVX2 moves than through the C library's string copy.
void CopyRow(Color32* dst, const Color32* src, int n);
// dst[0..n) = c.
void FillRow(Color32* dst, int n, Color32 c);

// Whether the CPU runs AVX2 code.
bool CpuHasAvx2();

}  // namespace engine::raster
