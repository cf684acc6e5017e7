/*
 * Turns a sprite and its transform into a world-space box for bounds, and into a quad of two
 * triangles for Emit. Both start from the sprite's local corners and its pivot as the origin.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/render/rasterizer.h"

namespace engine {
namespace {

Bounds TransformBounds(const Matrix4x4& m, const Bounds& local) {
  Vector3 mn = local.min(), mx = local.max();
  Bounds out;
  bool first = true;
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i choose max or min for x, y and z, so i = 5 gives (max, min, max). Under
    // a rotation any of the eight corners can become an extreme.
    Vector3 p{(i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z};
    Vector3 w = m.MultiplyPoint3x4(p);
    if (first) {
      // Seeding with the first corner keeps the initial value of out from stretching the box.
      out = Bounds(w, Vector3::zero());
      first = false;
    } else {
      out.Encapsulate(w);
    }
  }
  return out;
}

}  // namespace

SpriteRenderer::SpriteRenderer() {
  material_ = defaultMaterial();
}

const std::shared_ptr<Material>& SpriteRenderer::defaultMaterial() {
  static const std::shared_ptr<Material> m = [] {
    auto mat = std::make_shared<Material>("Sprites/Default");
    mat->name = "Sprites-Default";
    return mat;
  }();
  return m;
}

Bounds SpriteRenderer::bounds() const {
  if (!sprite) return Bounds(transform()->position(), Vector3::zero());
  return TransformBounds(transform()->localToWorldMatrix(), sprite->bounds());
}

bool SpriteRenderer::Emit(const Matrix4x4& world_to_target, DrawList& out) const {
  // Cleared before the test, so that a false return leaves no geometry from an earlier call.
  out.Clear();
  if (!sprite || !sprite->texture()) return false;
  const Vector2 mn = sprite->localMin(), mx = sprite->localMax();
  const Rect uv = sprite->uvRect();
  const Matrix4x4 m = world_to_target * transform()->localToWorldMatrix();
  const float xs[2] = {mn.x, mx.x}, ys[2] = {mn.y, mx.y};
  const float us[2] = {uv.xMin(), uv.xMax()}, vs[2] = {uv.yMin(), uv.yMax()};
  // Corners bottom-left, bottom-right, top-right, top-left.
  static constexpr int kCx[4] = {0, 1, 1, 0}, kCy[4] = {0, 0, 1, 1};
  out.vertices.resize(4);
  for (int i = 0; i < 4; ++i) {
    float lx = xs[kCx[i]], ly = ys[kCy[i]];
    // Only the position is negated, while the texture coordinates stay with their corner, which
    // mirrors the image about the pivot: corners at -1 and 3 move to 1 and -3.
    if (flipX) lx = -lx;
    if (flipY) ly = -ly;
    Vector3 p = m.MultiplyPoint3x4({lx, ly, 0});
    RasterVertex& v = out.vertices[i];
    v.x = p.x;
    v.y = p.y;
    v.z = p.z;
    v.u = us[kCx[i]];
    v.v = vs[kCy[i]];
    v.color = color;
    v.lx = lx;
    v.ly = ly;
  }
  out.indices = {0, 1, 2, 0, 2, 3};
  out.main_texture = sprite->texture().get();
  return true;
}

}  // namespace engine
