/*
 * Draws immediate-mode shapes: vertices are collected between Begin and End, then sent as one
 * indexed list to the active render texture or, without one, to the screen. All calls share one
 * global state. The matrix and colour are applied as each vertex is added, so later changes leave
 * earlier vertices alone, while the material is read only at End.
 */
#include "engine/ui/gl.h"

#include "engine/render/graphics.h"
#include "engine/render/rasterizer.h"
#include "engine/render/render_texture.h"
#include "engine/ui/graphic.h"
#include "ui_system.h"

namespace engine {

namespace {
struct GlState {
  Matrix4x4 matrix;
  std::vector<Matrix4x4> stack;
  // Negative outside Begin and End, which makes Vertex3 ignore its input.
  int mode = -1;
  engine::Color color = engine::Color::white();
  std::vector<RasterVertex> vertices;
  std::shared_ptr<const Material> material;
};
GlState& S() {
  static GlState s;
  return s;
}
}  // namespace

void GL::PushMatrix() {
  S().stack.push_back(S().matrix);
}
void GL::PopMatrix() {
  // An unmatched pop leaves the matrix as it is.
  if (S().stack.empty()) return;
  S().matrix = S().stack.back();
  S().stack.pop_back();
}
void GL::LoadPixelMatrix() {
  S().matrix = Matrix4x4::identity();
}
void GL::LoadIdentity() {
  S().matrix = Matrix4x4::identity();
}
void GL::MultMatrix(const Matrix4x4& m) {
  S().matrix = S().matrix * m;
}
const Matrix4x4& GL::modelview() {
  return S().matrix;
}

void GL::Begin(int mode) {
  S().mode = mode;
  S().vertices.clear();
}
void GL::Color(const engine::Color& c) {
  S().color = c;
}
void GL::Vertex3(float x, float y, float z) {
  if (S().mode < 0) return;
  const Vector3 p = S().matrix.MultiplyPoint3x4({x, y, z});
  RasterVertex v;
  v.x = p.x;
  v.y = p.y;
  v.z = p.z;
  v.color = S().color;
  S().vertices.push_back(v);
}

void GL::End() {
  GlState& s = S();
  DrawList list;
  const auto& in = s.vertices;
  if (s.mode == QUADS) {
    list.vertices = in;
    // Steps in whole groups, so leftovers draw nothing: 6 vertices give one quad and two unused.
    for (uint32_t i = 0; i + 3 < in.size(); i += 4)
      list.indices.insert(list.indices.end(), {i, i + 1, i + 2, i + 2, i + 3, i});
  } else if (s.mode == TRIANGLES) {
    list.vertices = in;
    for (uint32_t i = 0; i + 2 < in.size(); i += 3)
      list.indices.insert(list.indices.end(), {i, i + 1, i + 2});
  } else if (s.mode == LINES) {
    for (size_t i = 0; i + 1 < in.size(); i += 2) {
      const RasterVertex &a = in[i], &b = in[i + 1];
      Vector2 d{b.x - a.x, b.y - a.y};
      // Half a unit to each side makes the line one unit wide: from (0, 0) to (10, 0), n is (0,
      // 0.5) and the corners lie at y 0.5 and -0.5.
      d = d.normalized() * 0.5f;
      const Vector2 n{-d.y, d.x};
      const uint32_t base = uint32_t(list.vertices.size());
      for (auto [p, k] : {std::pair{&a, 1.0f}, {&b, 1.0f}, {&b, -1.0f}, {&a, -1.0f}}) {
        RasterVertex v = *p;
        v.x += n.x * k;
        v.y += n.y * k;
        list.vertices.push_back(v);
      }
      list.indices.insert(list.indices.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
    }
  }
  s.mode = -1;
  // The name in refers to this vector, so it can be cleared only once the list is built.
  s.vertices.clear();
  if (list.indices.empty()) return;
  const auto& active = RenderTexture::active();
  Texture& target = active ? static_cast<Texture&>(*active) : Graphics::screen();
  UiSystem::DrawList(target, {0, 0, target.width(), target.height()}, list,
                     s.material ? *s.material : *Graphic::defaultMaterial());
}

void GL::SetPass(std::shared_ptr<const Material> material) {
  S().material = std::move(material);
}

void GL::Reset() {
  // Also drops the saved matrices, the material and any batch still open.
  S() = GlState{};
}

}  // namespace engine
