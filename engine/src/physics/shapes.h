#pragma once
// Helpers shared by the collider shapes.

#include <vector>

#include "affine2.h"
#include "engine/physics/collider_shape.h"

namespace engine {

// A polygon in world space from local points (made counter-clockwise).
ColliderShape PolygonShape(const Affine2& m, const Vector2* pts, int count);
// Even-odd test of a point against a closed polygon.
bool PointInPolygon(Vector2 p, const std::vector<Vector2>& pts);
// Splits a simple polygon into convex pieces (triangles unless it is convex
// with at most 8 points).
void ConvexPieces(const std::vector<Vector2>& pts, std::vector<std::vector<Vector2>>* out);

}  // namespace engine
