#include "engine/physics/box_collider2d.h"

#include "shapes.h"

namespace engine {

bool BoxCollider2D::FitToSprite() {
  Rect r;
  if (!SpriteLocalRect(*gameObject(), &r)) return false;
  size = r.size();
  offset = r.center();
  return true;
}

// Awake comes after a scene file's or a copy's values are set, and after
// the object's other components exist. A size given there (or written in
// code before a deferred Awake) is kept, as is an offset given without one.
void BoxCollider2D::Awake() {
  if (size_given_ || size != Vector2{1, 1}) return;
  Vector2 kept = offset;
  if (FitToSprite() && kept != Vector2{}) offset = kept;
}

void BoxCollider2D::WorldShapes(std::vector<ColliderShape>& out) const {
  Affine2 m = Affine2::From(transform()->localToWorldMatrix());
  Vector2 h = size * 0.5f;
  Vector2 pts[4] = {offset + Vector2{-h.x, -h.y}, offset + Vector2{h.x, -h.y},
                    offset + Vector2{h.x, h.y}, offset + Vector2{-h.x, h.y}};
  out.push_back(PolygonShape(m, pts, 4));
}

bool BoxCollider2D::ContainsWorldPoint(Vector2 p) const {
  Affine2 inv;
  if (!Affine2::From(transform()->localToWorldMatrix()).Inverse(&inv)) return false;
  Vector2 l = inv.Apply(p) - offset;
  float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
  return l.x >= -hx && l.x <= hx && l.y >= -hy && l.y <= hy && hx > 0 && hy > 0;
}

}  // namespace engine
