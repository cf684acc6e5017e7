/*
 * Turns the mesh of a sibling MeshFilter into triangles for the rasterizer and reports its world
 * bounds. Emit joins the object's matrix with the target's and transforms each vertex once.
 * Without a filter or mesh, bounds is a point at the object's position and Emit returns false with
 * an empty list.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/render/mesh_filter.h"
#include "engine/render/rasterizer.h"

namespace engine {

Bounds MeshRenderer::bounds() const {
  auto* f = GetComponent<MeshFilter>();
  if (!f || !f->mesh) return Bounds(transform()->position(), Vector3::zero());
  const Bounds local = f->mesh->bounds();
  const Matrix4x4& m = transform()->localToWorldMatrix();
  Vector3 mn = local.min(), mx = local.max();
  Bounds out(m.MultiplyPoint3x4(mn), Vector3::zero());
  // Rotation can make any corner the extreme one, so all eight are included. Bits of i pick max
  // over min: 5 is max x, min y, max z.
  for (int i = 1; i < 8; ++i)
    out.Encapsulate(
        m.MultiplyPoint3x4({(i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z}));
  return out;
}

bool MeshRenderer::Emit(const Matrix4x4& world_to_target, DrawList& out) const {
  out.Clear();
  auto* f = GetComponent<MeshFilter>();
  if (!f || !f->mesh || f->mesh->triangles.empty()) return false;
  const Mesh& mesh = *f->mesh;
  const Matrix4x4 m = world_to_target * transform()->localToWorldMatrix();
  const size_t n = mesh.vertices.size();
  // Partial uv or colour lists are ignored, which keeps the indexing below in range.
  const bool has_uv = mesh.uv.size() == n, has_color = mesh.colors.size() == n;
  out.vertices.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const Vector3& lp = mesh.vertices[i];
    Vector3 p = m.MultiplyPoint3x4(lp);
    RasterVertex& v = out.vertices[i];
    v.x = p.x;
    v.y = p.y;
    v.z = p.z;
    v.u = has_uv ? mesh.uv[i].x : 0.0f;
    v.v = has_uv ? mesh.uv[i].y : 0.0f;
    v.color = has_color ? mesh.colors[i] : Color::white();
    v.lx = lp.x;
    v.ly = lp.y;
  }
  out.indices = mesh.triangles;
  return true;
}

}  // namespace engine
