#pragma once
// The mesh a Graphic fills: vertices in the element's local units (relative
// to its pivot) with a colour and a texture coordinate, and triangles as
// three vertex indices. Indices past the vertex count are skipped when drawn.

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct UIVertex {
  Vector3 position;
  Color color = Color::white();
  Vector2 uv0;
};

class VertexHelper {
 public:
  void Clear() {
    vertices_.clear();
    indices_.clear();
  }
  int currentVertCount() const { return int(vertices_.size()); }
  int currentIndexCount() const { return int(indices_.size()); }
  void AddVert(Vector3 position, Color color, Vector2 uv = {}) {
    vertices_.push_back({position, color, uv});
  }
  void AddVert(const UIVertex& v) { vertices_.push_back(v); }
  void AddTriangle(int a, int b, int c) {
    indices_.push_back(uint32_t(a));
    indices_.push_back(uint32_t(b));
    indices_.push_back(uint32_t(c));
  }
  // A rectangle with its texture rectangle, as two triangles.
  void AddQuad(const Rect& r, Color color, const Rect& uv) {
    const int i = currentVertCount();
    AddVert({r.x, r.y, 0}, color, {uv.x, uv.y});
    AddVert({r.x, r.yMax(), 0}, color, {uv.x, uv.yMax()});
    AddVert({r.xMax(), r.yMax(), 0}, color, {uv.xMax(), uv.yMax()});
    AddVert({r.xMax(), r.y, 0}, color, {uv.xMax(), uv.y});
    AddTriangle(i, i + 1, i + 2);
    AddTriangle(i + 2, i + 3, i);
  }
  const std::vector<UIVertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }

 private:
  std::vector<UIVertex> vertices_;
  std::vector<uint32_t> indices_;
};

}  // namespace engine
