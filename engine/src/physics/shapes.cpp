/*
 * Polygon geometry for the colliders: ConvexPieces cuts a local outline into convex parts,
 * PolygonShape carries a part into world space, and PointInPolygon tests a point. Winding matters
 * throughout, as the convexity and ear tests read the sign of a cross product.
 */
#include "shapes.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
float Cross(Vector2 o, Vector2 a, Vector2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Shoelace sum, twice the area and positive when counter-clockwise: the unit square (0,0), (1,0),
// (1,1), (0,1) gives 0 + 1 + 1 + 0 = 2.
float SignedArea2(const std::vector<Vector2>& p) {
  float s = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    Vector2 a = p[i], b = p[(i + 1) % p.size()];
    s += a.x * b.y - b.x * a.y;
  }
  return s;
}

bool IsConvex(const std::vector<Vector2>& p) {
  int sign = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    float c = Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]);
    if (c == 0) continue;
    int s = c > 0 ? 1 : -1;
    if (sign != 0 && s != sign) return false;
    sign = s;
  }
  return true;
}

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}
}  // namespace

ColliderShape PolygonShape(const Affine2& m, const Vector2* pts, int count) {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Polygon;
  s.count = std::min(count, ColliderShape::kMaxPoints);
  for (int i = 0; i < s.count; ++i) s.points[i] = m.Apply(pts[i]);
  float area2 = 0;
  for (int i = 0; i < s.count; ++i) {
    Vector2 a = s.points[i], b = s.points[(i + 1) % s.count];
    area2 += a.x * b.y - b.x * a.y;
  }
  // Winding is measured after the transform because a mirroring matrix flips it.
  if (area2 < 0) std::reverse(s.points, s.points + s.count);
  return s;
}

bool PointInPolygon(Vector2 p, const std::vector<Vector2>& pts) {
  bool inside = false;
  for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    Vector2 a = pts[i], b = pts[j];
    // The strict comparison on both ends counts an edge from y 0 to 1 at p.y = 0 but not at p.y =
    // 1, so a shared vertex is not counted twice. It also rules out level edges, which would
    // divide by zero.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
      inside = !inside;
  }
  return inside;
}

void ConvexPieces(const std::vector<Vector2>& in, std::vector<std::vector<Vector2>>* out) {
  if (in.size() < 3) return;
  std::vector<Vector2> p = in;
  if (SignedArea2(p) < 0) std::reverse(p.begin(), p.end());
  if (p.size() <= static_cast<size_t>(ColliderShape::kMaxPoints) && IsConvex(p)) {
    out->push_back(p);
    return;
  }
  // Ear clipping; gives up on polygons that cross themselves.
  std::vector<int> idx(p.size());
  for (size_t i = 0; i < p.size(); ++i) idx[i] = static_cast<int>(i);
  size_t guard = 0;
  // Each pass clips one ear or stops, so n points give at most n - 2 triangles.
  while (idx.size() > 3 && guard++ < in.size() * in.size()) {
    bool clipped = false;
    for (size_t i = 0; i < idx.size(); ++i) {
      Vector2 a = p[idx[(i + idx.size() - 1) % idx.size()]], b = p[idx[i]],
              c = p[idx[(i + 1) % idx.size()]];
      // With counter-clockwise order, only a positive turn can be an ear.
      if (Cross(a, b, c) <= 0) continue;
      bool empty = true;
      for (int k : idx) {
        Vector2 q = p[k];
        // Compared by value, so repeated points at a corner do not block the ear.
        if (q == a || q == b || q == c) continue;
        if (InTriangle(q, a, b, c)) {
          empty = false;
          break;
        }
      }
      if (!empty) continue;
      out->push_back({a, b, c});
      idx.erase(idx.begin() + static_cast<long>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;
  }
  if (idx.size() == 3) out->push_back({p[idx[0]], p[idx[1]], p[idx[2]]});
}

}  // namespace engine
