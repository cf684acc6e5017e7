#pragma once
// Writes one glyph quad of a text mesh (shared by the interface text and the
// world text).

#include <cstddef>
#include <cstdint>

#include "engine/core/math.h"
#include "engine/render/rasterizer.h"
#include "engine/ui/text_generator.h"

namespace engine::detail {

// Quad `i` of `out` (vertices and indices already sized): corners `c` in the
// order bottom-left, top-left, top-right, bottom-right, texture coordinates
// from the glyph's place in an atlas of W x H pixels.
inline void WriteGlyphQuad(DrawList& out, size_t i, const Vector3 (&c)[4], const GlyphQuad& q,
                           float W, float H, const Color& color) {
  const float u0 = float(q.atlas.x) / W, u1 = float(q.atlas.x + q.atlas.width) / W;
  const float v1 = (H - float(q.atlas.y)) / H, v0 = (H - float(q.atlas.y + q.atlas.height)) / H;
  const float us[4] = {u0, u0, u1, u1}, vs[4] = {v0, v1, v1, v0};
  for (int k = 0; k < 4; ++k) {
    RasterVertex& v = out.vertices[i * 4 + k];
    v.x = c[k].x;
    v.y = c[k].y;
    v.z = c[k].z;
    v.u = us[k];
    v.v = vs[k];
    v.color = color;
  }
  const uint32_t b = uint32_t(i * 4);
  const uint32_t idx[6] = {b, b + 1, b + 2, b + 2, b + 3, b};
  for (int k = 0; k < 6; ++k) out.indices[i * 6 + k] = idx[k];
}

}  // namespace engine::detail
