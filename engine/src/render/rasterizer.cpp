#include "engine/render/rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/material.h"
#include "engine/render/texture.h"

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

template <pixel::BlendMode B>
void FastRow(Color32* dst, const Color32* src, int n, Color32 tint, bool white, bool src_opaque) {
  if constexpr (B == pixel::BlendMode::Opaque) {
    if (white) {
      std::memcpy(dst, src, sizeof(Color32) * n);
      return;
    }
    for (int i = 0; i < n; ++i) dst[i] = pixel::Mul(src[i], tint);
  } else if constexpr (B == pixel::BlendMode::Alpha) {
    if (white) {
      if (src_opaque) {
        std::memcpy(dst, src, sizeof(Color32) * n);
        return;
      }
      for (int i = 0; i < n; ++i) pixel::BlendOver(dst[i], src[i]);
      return;
    }
    for (int i = 0; i < n; ++i) pixel::BlendOver(dst[i], pixel::Mul(src[i], tint));
  } else {
    for (int i = 0; i < n; ++i) pixel::Blend<B>(dst[i], white ? src[i] : pixel::Mul(src[i], tint));
  }
}

using FastRowFn = void (*)(Color32*, const Color32*, int, Color32, bool, bool);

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
  bool src_opaque;
};

bool NearlyInt(double v, double target, double eps) {
  return std::fabs(v - target) < eps;
}

void RasterTriangle(Context& cx, const RasterVertex* v0, const RasterVertex* v1,
                    const RasterVertex* v2) {
  int64_t X0 = std::llround(double(v0->x) * kSub), Y0 = std::llround(double(v0->y) * kSub);
  int64_t X1 = std::llround(double(v1->x) * kSub), Y1 = std::llround(double(v1->y) * kSub);
  int64_t X2 = std::llround(double(v2->x) * kSub), Y2 = std::llround(double(v2->y) * kSub);
  int64_t area = (X1 - X0) * (Y2 - Y0) - (X2 - X0) * (Y1 - Y0);
  if (area == 0) return;
  if (area < 0) {  // draw both windings: make it counter-clockwise
    std::swap(v1, v2);
    std::swap(X1, X2);
    std::swap(Y1, Y2);
    area = -area;
  }
  // Rows whose centres may be covered.
  int64_t miny = std::min({Y0, Y1, Y2}), maxy = std::max({Y0, Y1, Y2});
  int64_t minx = std::min({X0, X1, X2}), maxx = std::max({X0, X1, X2});
  int jy0 = int(std::max<int64_t>(cx.sy0, FloorDiv(miny - kSub / 2, kSub)));
  int jy1 = int(std::min<int64_t>(cx.sy1, CeilDiv(maxy - kSub / 2, kSub) + 1));
  int ix0 = int(std::max<int64_t>(cx.sx0, FloorDiv(minx - kSub / 2, kSub)));
  int ix1 = int(std::min<int64_t>(cx.sx1, CeilDiv(maxx - kSub / 2, kSub) + 1));
  if (jy0 >= jy1 || ix0 >= ix1) return;

  const Edge edges[3] = {MakeEdge(X0, Y0, X1, Y1), MakeEdge(X1, Y1, X2, Y2),
                         MakeEdge(X2, Y2, X0, Y0)};

  // Attribute gradients per pixel, from the snapped positions.
  const Color mul = cx.u->color;
  double a0[kAttrs], a1[kAttrs], a2[kAttrs];
  Attrs(*v0, mul, a0);
  Attrs(*v1, mul, a1);
  Attrs(*v2, mul, a2);
  const double ox = double(X0) / kSub, oy = double(Y0) / kSub;
  const double e1x = double(X1 - X0) / kSub, e1y = double(Y1 - Y0) / kSub;
  const double e2x = double(X2 - X0) / kSub, e2y = double(Y2 - Y0) / kSub;
  const double inv_area = 1.0 / (e1x * e2y - e2x * e1y);
  Plane pl[kAttrs];
  for (int k = 0; k < kAttrs; ++k) {
    double d1 = a1[k] - a0[k], d2 = a2[k] - a0[k];
    pl[k] = {a0[k], (d1 * e2y - d2 * e1y) * inv_area, (d2 * e1x - d1 * e2x) * inv_area};
  }
  auto eval = [&](int k, double x, double y) {
    return pl[k].base + pl[k].dx * (x - ox) + pl[k].dy * (y - oy);
  };

  SpanInputs in;
  const bool flat = a0[4] == a1[4] && a0[4] == a2[4] && a0[5] == a1[5] && a0[5] == a2[5] &&
                    a0[6] == a1[6] && a0[6] == a2[6] && a0[7] == a1[7] && a0[7] == a2[7];
  in.flat_tint = flat;
  if (flat) in.tint = pixel::ToColor32(float(a0[4]), float(a0[5]), float(a0[6]), float(a0[7]));
  in.step = {float(pl[0].dx), float(pl[1].dx), float(pl[2].dx), float(pl[3].dx)};
  for (int k = 0; k < 4; ++k) in.dc[k] = float(pl[4 + k].dx);

  // Direct copy: main texture x flat tint, unrotated, one texel per pixel.
  const pixel::Sampler& s0 = cx.u->tex[0];
  bool fast = cx.fast_row && flat && s0.bound();
  double tw = s0.width, th = s0.height;
  if (fast) {
    constexpr double eps = 1e-6;
    fast = NearlyInt(pl[0].dx * tw, 1.0, eps) && NearlyInt(pl[1].dy * th, 1.0, eps) &&
           NearlyInt(pl[0].dy * tw, 0.0, eps) && NearlyInt(pl[1].dx * th, 0.0, eps);
  }
  const bool white = pixel::IsWhite(in.tint);

  Color32* rows = cx.target->mutableData();
  const int tgt_w = cx.target->width();
  uint64_t pixels = 0;
  for (int j = jy0; j < jy1; ++j) {
    const int64_t py = int64_t(j) * kSub + kSub / 2;
    int64_t lo = ix0, hi = ix1;
    for (const Edge& e : edges) {
      const int64_t K = e.B * py + e.C + e.A * (kSub / 2);
      if (e.A > 0) {
        lo = std::max(lo, FloorDiv(-K, e.A * kSub) + 1);
      } else if (e.A < 0) {
        hi = std::min(hi, CeilDiv(K, -e.A * kSub));
      } else if (K <= 0) {
        hi = lo;
      }
      if (lo >= hi) break;
    }
    if (lo >= hi) continue;
    const int xl = int(lo), n = int(hi - lo);
    Color32* dst = rows + size_t(j) * tgt_w + xl;
    const double cxp = xl + 0.5, cyp = j + 0.5;
    pixels += n;
    if (fast) {
      const double fu = eval(0, cxp, cyp) * tw, fv = eval(1, cxp, cyp) * th;
      bool ok = true;
      if (s0.filter == FilterMode::Bilinear)
        ok = NearlyInt(fu - std::floor(fu), 0.5, 1e-3) && NearlyInt(fv - std::floor(fv), 0.5, 1e-3);
      const int tx = pixel::FloorToInt(float(fu)), ty = pixel::FloorToInt(float(fv));
      if (ok && tx >= 0 && ty >= 0 && tx + n <= s0.width && ty < s0.height) {
        cx.fast_row(dst, s0.data + size_t(ty) * s0.width + tx, n, in.tint, white, cx.src_opaque);
        continue;
      }
    }
    in.start = {float(eval(0, cxp, cyp)), float(eval(1, cxp, cyp)), float(eval(2, cxp, cyp)),
                float(eval(3, cxp, cyp))};
    if (!flat)
      for (int k = 0; k < 4; ++k) in.c0[k] = float(eval(4 + k, cxp, cyp));
    cx.shader->span()(*cx.u, in, dst, n);
  }
  Rasterizer::stats().triangles += 1;
  Rasterizer::stats().pixels += pixels;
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

bool Finite(const RasterVertex& v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}
bool Far(const RasterVertex& v) {
  return std::fabs(v.x) > kGuard || std::fabs(v.y) > kGuard;
}

}  // namespace

RasterStats& Rasterizer::stats() {
  static RasterStats s;
  return s;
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
  cx.fast_row = shader.mainTexTimesTint() ? FastRowFor(shader.blend()) : nullptr;
  cx.src_opaque = false;
  if (cx.fast_row && uniforms.tex[0].source) cx.src_opaque = uniforms.tex[0].source->IsOpaque();
  for (size_t i = 0; i + 2 < index_count; i += 3) {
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

void Rasterizer::FillRect(Texture& target, const RectInt& rect, Color32 c) {
  int x0 = std::max(0, rect.x), y0 = std::max(0, rect.y);
  int x1 = std::min(target.width(), rect.x + rect.width);
  int y1 = std::min(target.height(), rect.y + rect.height);
  if (x0 >= x1 || y0 >= y1) return;
  for (int y = y0; y < y1; ++y) std::fill(target.Row(y) + x0, target.Row(y) + x1, c);
  target.MarkChanged();
}

}  // namespace engine
