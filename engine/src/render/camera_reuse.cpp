#include "camera_reuse.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"

namespace engine {
namespace {

bool SameList(const DrawList& a, const DrawList& b) {
  return a.main_texture == b.main_texture && a.vertices.size() == b.vertices.size() &&
         a.indices == b.indices &&
         (a.vertices.empty() ||
          std::memcmp(a.vertices.data(), b.vertices.data(),
                      a.vertices.size() * sizeof(RasterVertex)) == 0);
}

bool SameSampler(const pixel::Sampler& a, const pixel::Sampler& b) {
  return a.source == b.source && a.data == b.data && a.width == b.width && a.height == b.height &&
         a.filter == b.filter && a.wrap == b.wrap &&
         std::memcmp(&a.fallback, &b.fallback, sizeof a.fallback) == 0;
}

bool SameValues(const ShaderUniforms& a, const ShaderUniforms& b) {
  return std::memcmp(&a.color, &b.color, sizeof a.color) == 0 &&
         std::memcmp(&a.matrix, &b.matrix, sizeof a.matrix) == 0 &&
         std::memcmp(a.ints, b.ints, sizeof a.ints) == 0 &&
         std::memcmp(a.floats, b.floats, sizeof a.floats) == 0;
}

// Shaders whose every texture is read at the vertices' texture coordinates
// and nowhere else: a pixel reads a texture's row only near its own v.
bool ReadsAtUV(const Shader* s) {
  return s && (s->name() == "Custom/Reveal" || s->name() == "Custom/Cover");
}

struct P {
  double x, y, v;
};

// Rows of the target that may read texel rows [t0, t1) of `s` through the
// triangles of `list` (with a pixel's margin), merged into [*y0, *y1);
// false when that cannot be told (a repeating texture).
bool RowsReading(const DrawList& list, const pixel::Sampler& s, int t0, int t1, int* y0, int* y1) {
  if (s.wrap != TextureWrapMode::Clamp || s.height <= 0) return false;
  const double h = s.height;
  // Sample positions v h that read one of the rows: a bilinear read at f
  // takes rows floor(f - 0.5) and the next; a texel's margin either side.
  double lo = (s.filter == FilterMode::Bilinear ? t0 - 0.5 : t0) - 1.0;
  double hi = (s.filter == FilterMode::Bilinear ? t1 + 0.5 : t1) + 1.0;
  if (t0 <= 0) lo = -1e30;  // clamped reads below the texture take row 0
  if (t1 >= s.height) hi = 1e30;
  lo /= h;
  hi /= h;
  const auto& vs = list.vertices;
  for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
    P poly[8], tmp[8];
    int n = 0;
    for (int k = 0; k < 3; ++k) {
      const uint32_t id = list.indices[i + k];
      if (id >= vs.size()) return false;
      const RasterVertex& r = vs[id];
      if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.v)) return false;
      poly[n++] = {r.x, r.y, r.v};
    }
    // Clip to lo <= v <= hi (the v of a triangle is affine over it).
    for (int side = 0; side < 2 && n > 0; ++side) {
      int m = 0;
      auto in = [&](const P& p) { return side == 0 ? p.v >= lo : p.v <= hi; };
      const double edge = side == 0 ? lo : hi;
      for (int k = 0; k < n; ++k) {
        const P& a = poly[k];
        const P& b = poly[(k + 1) % n];
        if (in(a)) tmp[m++] = a;
        if (in(a) != in(b)) {
          const double t = (edge - a.v) / (b.v - a.v);
          tmp[m++] = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, edge};
        }
      }
      n = m;
      std::copy(tmp, tmp + m, poly);
    }
    if (n == 0) continue;
    double mn = poly[0].y, mx = mn;
    for (int k = 1; k < n; ++k) {
      mn = std::min(mn, poly[k].y);
      mx = std::max(mx, poly[k].y);
    }
    // Row j's centre j + 0.5; a pixel more each side.
    const int a = static_cast<int>(std::max(-1e9, std::floor(mn))) - 1;
    const int b = static_cast<int>(std::min(1e9, std::ceil(mx))) + 1;
    if (*y0 >= *y1) {
      *y0 = a;
      *y1 = b;
    } else {
      *y0 = std::min(*y0, a);
      *y1 = std::max(*y1, b);
    }
  }
  return true;
}

}  // namespace

bool CameraReuse::State::operator==(const State& o) const {
  return target_uid == o.target_uid && width == o.width && height == o.height &&
         scissor == o.scissor && clear_flags == o.clear_flags &&
         std::memcmp(&background, &o.background, sizeof background) == 0 &&
         silhouette == o.silhouette && simd == o.simd;
}

CameraReuse::Plan CameraReuse::Begin(const Camera& cam, RenderTexture& target,
                                     const RectInt& scissor, const Matrix4x4& world_to_target,
                                     const std::vector<Renderer*>& draws, bool reuse, int* y0,
                                     int* y1) {
  kept_ = false;
  *y0 = scissor.y;
  *y1 = scissor.y + scissor.height;
  if (draws.size() > kMaxDraws) {
    valid_ = false;
    return Plan::Whole;
  }
  next_state_ = {target.uid(),
                 target.width(),
                 target.height(),
                 scissor,
                 static_cast<int>(cam.clearFlags),
                 cam.backgroundColor,
                 cam.silhouette,
                 Rasterizer::simdLevel()};
  next_.resize(draws.size());
  for (size_t i = 0; i < draws.size(); ++i) {
    Draw& d = next_[i];
    const Renderer* r = draws[i];
    const Material& m = *r->sharedMaterial();
    d.renderer = r;
    d.material = &m;
    d.shader = m.shader();
    d.list.Clear();
    d.emitted = r->Emit(world_to_target, d.list);
    if (!d.emitted) d.list.Clear();
    d.uniforms = ShaderUniforms{};
    if (d.shader) d.shader->prepare()(DrawProperties{m, d.list.main_texture}, d.uniforms);
    d.uniforms.color = m.color();
    for (int k = 0; k < ShaderUniforms::kTextures; ++k) {
      const Texture* t = d.uniforms.tex[k].source;
      d.versions[k] = t ? t->version() : 0;
      d.uids[k] = t ? t->uid() : 0;
    }
  }
  kept_ = true;
  // Only a camera that clears draws the same over its old pixels.
  const bool clears = cam.clearFlags == CameraClearFlags::SolidColor ||
                      cam.clearFlags == CameraClearFlags::Skybox;
  if (!reuse || !valid_ || !clears || target.version() != target_version_ ||
      !(next_state_ == state_) || next_.size() != draws_.size())
    return Plan::Whole;
  int lo = 0, hi = 0;
  for (size_t i = 0; i < next_.size(); ++i) {
    const Draw &a = draws_[i], &b = next_[i];
    if (a.renderer != b.renderer || a.material != b.material || a.shader != b.shader ||
        a.emitted != b.emitted ||
        !SameValues(a.uniforms, b.uniforms) || !SameList(a.list, b.list))
      return Plan::Whole;
    for (int k = 0; k < ShaderUniforms::kTextures; ++k) {
      const pixel::Sampler& s = b.uniforms.tex[k];
      if (!SameSampler(a.uniforms.tex[k], s) || a.uids[k] != b.uids[k]) return Plan::Whole;
      if (a.versions[k] == b.versions[k]) continue;
      // Changed: only rows of a render texture a camera recorded, read
      // where this shader reads them.
      if (!ReadsAtUV(b.shader)) return Plan::Whole;
      const auto* rt = dynamic_cast<const RenderTexture*>(s.source);
      int t0 = 0, t1 = 0;
      if (!rt || !rt->RowsChangedSince(a.versions[k], &t0, &t1)) return Plan::Whole;
      if (t0 < t1 && !RowsReading(b.list, s, t0, t1, &lo, &hi)) return Plan::Whole;
    }
  }
  *y0 = std::max(lo, scissor.y);
  *y1 = std::min(hi, scissor.y + scissor.height);
  if (*y0 >= *y1) {
    // Nothing it reads changed: what it holds stands; keep the new
    // versions so the next render compares with them.
    std::swap(draws_, next_);
    kept_ = false;
    return Plan::Nothing;
  }
  return Plan::Rows;
}

void CameraReuse::End(RenderTexture& target, uint64_t version_before, bool cleared, int y0,
                      int y1) {
  if (!cleared && kept_) {
    // Without a clear only what the draws cover changed.
    float lo = 1e9f, hi = -1e9f;
    for (const Draw& d : next_)
      for (const RasterVertex& v : d.list.vertices) {
        lo = std::min(lo, v.y);  // NaN leaves both as they are: the draw skips it
        hi = std::max(hi, v.y);
      }
    if (lo > hi) lo = hi = 0;
    lo = std::max(lo, -1e9f);
    hi = std::min(hi, 1e9f);
    y0 = std::max(y0, static_cast<int>(std::floor(lo)) - 1);
    y1 = std::min(y1, static_cast<int>(std::ceil(hi)) + 1);
    if (y0 > y1) y1 = y0;
  }
  target.RecordRowsChanged(version_before, y0, y1);
  target_version_ = target.version();
  valid_ = kept_;
  if (kept_) {
    std::swap(draws_, next_);
    state_ = next_state_;
  }
  kept_ = false;
}

}  // namespace engine
