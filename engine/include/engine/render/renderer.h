#pragma once
// Base of the components cameras draw. A renderer draws while it is enabled
// and its object is active in the hierarchy.
//
// Materials: `sharedMaterial` may be shared by many renderers; `material()`
// gives this renderer its own copy on first use (later changes touch only
// this renderer). `SetMaterial` installs a material as this renderer's own.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/material.h"

namespace engine {

class Camera;
struct DrawList;

class Renderer : public Component {
 public:
  ~Renderer() override;

  const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<Material> m);
  const std::shared_ptr<Material>& material();
  void SetMaterial(std::shared_ptr<Material> m);

  int sortingLayerID = 0;
  int sortingOrder = 0;
  std::string sortingLayerName() const;
  void SetSortingLayerName(const std::string& name);

  // World-space bounds of what it draws.
  virtual Bounds bounds() const = 0;

  // Enabled renderers of the live objects, in the order they were enabled.
  static const std::vector<Renderer*>& All();

  void OnEnable() override;
  void OnDisable() override;

  // Fills `out` with its triangles in target pixels, given the camera's
  // world-to-target matrix. Returns false when there is nothing to draw.
  virtual bool Emit(const Matrix4x4& world_to_target, DrawList& out) const = 0;

 protected:
  std::shared_ptr<Material> material_;
  bool own_material_ = false;

 private:
  bool registered_ = false;
};

}  // namespace engine
