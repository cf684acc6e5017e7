#pragma once
// A box with depth (menu cells and other objects hit by the pointer ray of an
// orthographic camera). It takes part in pointer hits only: the ray along +z
// meets the face nearest the camera.

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class BoxCollider : public Component {
 public:
  Vector3 center;
  Vector3 size{1, 1, 1};
  bool is_trigger = false;

  // World bounds from the current transform.
  Bounds bounds() const;
  // True with the z of the hit face when the ray through (x, y) meets the box.
  bool RayHit(Vector2 world_xy, float* hit_z) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "BoxCollider"; }
};

}  // namespace engine
