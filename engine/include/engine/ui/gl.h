#pragma once
// Immediate coloured triangles, quads and one-pixel lines drawn at once into
// the active render texture (the screen when none). Vertices go through the
// current matrix into target pixels from the bottom-left corner;
// LoadPixelMatrix (or LoadIdentity) makes vertices pixels. Push and pop save
// and restore the matrix.

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/static_reset.h"

namespace engine {

class Material;

class GL {
 public:
  static constexpr int LINES = 1;
  static constexpr int TRIANGLES = 4;
  static constexpr int QUADS = 7;

  static void PushMatrix();
  static void PopMatrix();
  static void LoadPixelMatrix();
  static void LoadIdentity();
  static void MultMatrix(const Matrix4x4& m);
  static const Matrix4x4& modelview();

  static void Begin(int mode);
  static void Color(const engine::Color& c);
  static void Vertex3(float x, float y, float z);
  static void Vertex(Vector3 v) { Vertex3(v.x, v.y, v.z); }
  static void End();
  static void SetPass(std::shared_ptr<const Material> material);
  static void Reset();
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);
};

}  // namespace engine
