/*
 * Turns a polygon's local points into convex world shapes and answers point tests, using a
 * rectangle when no points were given.
 */
#include "engine/physics/polygon_collider2d.h"

#include "shapes.h"

namespace engine {

void PolygonCollider2D::FitToSprite() {
  // The unit square around the origin stays if SpriteLocalRect writes nothing.
  Rect r(-0.5f, -0.5f, 1, 1);
  SpriteLocalRect(*gameObject(), &r);
  points = {{r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}};
}

void PolygonCollider2D::Awake() {
  if (points.empty()) FitToSprite();
}

void PolygonCollider2D::WorldShapes(std::vector<ColliderShape>& out) const {
  if (points.size() < 3) return;
  Affine2 m = Affine2::From(transform()->localToWorldMatrix());
  std::vector<Vector2> local(points.size());
  for (size_t i = 0; i < points.size(); ++i) local[i] = points[i] + offset;
  std::vector<std::vector<Vector2>> pieces;
  ConvexPieces(local, &pieces);
  for (auto& piece : pieces)
    out.push_back(PolygonShape(m, piece.data(), static_cast<int>(piece.size())));
}

bool PolygonCollider2D::ContainsWorldPoint(Vector2 p) const {
  if (points.size() < 3) return false;
  Affine2 inv;
  if (!Affine2::From(transform()->localToWorldMatrix()).Inverse(&inv)) return false;
  // Undoes the transform and then offset, the reverse order of WorldShapes; a transform without an
  // inverse contains no point.
  return PointInPolygon(inv.Apply(p) - offset, points);
}

}  // namespace engine
