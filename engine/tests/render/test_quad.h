#pragma once
// An axis-aligned quad of the rasterizer tests as two triangles: texture u
// from u0 to u1 left to right, v from v0 to v1 top to bottom, and v growing
// by `skew_v` along the rows (a turned sprite).

#include <cstdint>

#include "engine/render/rasterizer.h"

namespace engine::testing {

struct TestQuad {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // target pixels
  float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
  float skew_v = 0;
};

// Appends q's corners (top left, top right, bottom right, bottom left) in
// colour `c` and its two triangles to `l`; `corner(i, v)` may change corner i.
template <typename F>
void AddQuad(DrawList& l, const TestQuad& q, Color c, F&& corner) {
  const uint32_t base = uint32_t(l.vertices.size());
  const float xs[4] = {q.x0, q.x1, q.x1, q.x0}, ys[4] = {q.y0, q.y0, q.y1, q.y1};
  const float us[4] = {q.u0, q.u1, q.u1, q.u0};
  const float vs[4] = {q.v0, q.v0 + q.skew_v, q.v1 + q.skew_v, q.v1};
  for (int i = 0; i < 4; ++i) {
    RasterVertex v;
    v.x = xs[i];
    v.y = ys[i];
    v.u = us[i];
    v.v = vs[i];
    v.color = c;
    corner(i, v);
    l.vertices.push_back(v);
  }
  for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) l.indices.push_back(base + k);
}

inline void AddQuad(DrawList& l, const TestQuad& q, Color c) {
  AddQuad(l, q, c, [](int, RasterVertex&) {});
}

}  // namespace engine::testing
