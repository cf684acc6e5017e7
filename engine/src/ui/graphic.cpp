/*
 * Builds a graphic's mesh in local space, caches it and turns it into a draw list on request. Emit
 * gets the geometry from mesh(), which calls OnPopulateMesh only when a rebuild is due, and
 * applies the matrix and tint to a copy. Without a RectTransform the default mesh is empty and
 * raycasts miss.
 */
#include "engine/ui/graphic.h"

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
  return GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
  return GetComponentInParent<Canvas>(true);
}

const std::shared_ptr<Material>& Graphic::defaultMaterial() {
  // One shared instance, so a change to it shows on everything drawn with the default.
  static std::shared_ptr<Material> m = Material::Create("UI/Default");
  return m;
}

const Material& Graphic::drawMaterial() const {
  return material ? *material : *defaultMaterial();
}

bool Graphic::Raycast(Vector3 world_point) const {
  RectTransform* rt = rectTransform();
  if (!rt) return false;
  const Vector3 local = transform()->InverseTransformPoint(world_point);
  const Rect r = rt->rect();
  // Tests the whole rectangle, edges included; depth and the shape of the mesh play no part.
  return local.x >= r.x && local.x <= r.xMax() && local.y >= r.y && local.y <= r.yMax();
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  RectTransform* rt = rectTransform();
  if (!rt) return;
  vh.AddQuad(rt->rect(), color, Rect(0, 0, 1, 1));
}

const VertexHelper& Graphic::mesh() {
  RectTransform* rt = rectTransform();
  const Rect r = rt ? rt->rect() : Rect{};
  // Only the rectangle and colour are compared; any other input to the mesh must be signalled
  // through dirty_ or RebuildsEveryFrame().
  if (dirty_ || RebuildsEveryFrame() || !(r == last_rect_) || !(color == last_color_)) {
    OnPopulateMesh(mesh_);
    dirty_ = false;
    last_rect_ = r;
    last_color_ = color;
  }
  return mesh_;
}

bool Graphic::Emit(const Matrix4x4& m, DrawList& out) {
  out.Clear();
  const VertexHelper& vh = mesh();
  if (vh.indices().empty()) return false;
  out.vertices.resize(vh.vertices().size());
  for (size_t i = 0; i < vh.vertices().size(); ++i) {
    const UIVertex& v = vh.vertices()[i];
    const Vector3 p = m.MultiplyPoint3x4(v.position);
    RasterVertex& o = out.vertices[i];
    o.x = p.x;
    o.y = p.y;
    o.z = p.z;
    o.u = v.uv0.x;
    o.v = v.uv0.y;
    // Applied here and not in the cached mesh, so a new tint needs no rebuild.
    o.color = v.color * tint_;
    o.lx = v.position.x;
    o.ly = v.position.y;
  }
  out.indices = vh.indices();
  out.main_texture = mainTexture();
  return true;
}

}  // namespace engine
