#pragma once
// Triangles in local space: positions, texture coordinates, colours and
// 32-bit indices (three per triangle). Missing UVs read as (0, 0) and missing
// colours as white; indices beyond the vertex count are skipped when drawn.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/asset.h"

namespace engine {

class Mesh : public Asset {
 public:
  static std::shared_ptr<Mesh> Create() { return std::make_shared<Mesh>(); }
  // A new unit quad: corners at (+-0.5, +-0.5, 0), UVs 0..1, two triangles.
  static std::shared_ptr<Mesh> Quad();

  std::vector<Vector3> vertices;
  std::vector<Vector2> uv;
  std::vector<Color> colors;
  std::vector<uint32_t> triangles;

  // A mesh rebuilt every frame (kept as a hint; drawing is the same).
  void MarkDynamic() { dynamic_ = true; }
  bool isDynamic() const { return dynamic_; }

  void Clear();
  void RecalculateBounds();
  Bounds bounds() const { return bounds_; }
  void SetBounds(const Bounds& b) { bounds_ = b; }

 private:
  Bounds bounds_;
  bool dynamic_ = false;
};

}  // namespace engine
