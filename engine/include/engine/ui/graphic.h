#pragma once
// Base of every drawn interface element. The canvas above it draws its mesh
// (OnPopulateMesh, in local units) with `material` ("UI/Default" when none)
// and `mainTexture()`, each vertex colour times the colour tint a Selectable
// sets (the built-in meshes colour their vertices with `color`). Subclasses with their own mesh
// override OnPopulateMesh; it runs again when SetVerticesDirty was called or the rectangle or
// colour changed. A Graphic with `raycastTarget` is hit by the pointer inside its rectangle (and
// inside every RectMask2D above it).

#include <memory>

#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/rasterizer.h"
#include "engine/ui/vertex_helper.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
 public:
  Color color = Color::white();
  bool raycastTarget = true;
  std::shared_ptr<Material> material;

  RectTransform* rectTransform() const;
  Canvas* canvas() const;
  void SetVerticesDirty() { dirty_ = true; }
  // The tint of a colour transition (multiplies `color`).
  Color tint() const { return tint_; }
  void SetTint(Color c) { tint_ = c; }

  virtual const Texture* mainTexture() const { return nullptr; }
  // Whether the point (world space) lies on the element.
  virtual bool Raycast(Vector3 world_point) const;

  // Fills `out` with its triangles in target pixels.
  virtual bool Emit(const Matrix4x4& local_to_target, DrawList& out);
  const Material& drawMaterial() const;
  static const std::shared_ptr<Material>& defaultMaterial();

 protected:
  virtual void OnPopulateMesh(VertexHelper& vh);
  // Built-in graphics rebuild their small meshes every frame.
  virtual bool RebuildsEveryFrame() const { return false; }
  const VertexHelper& mesh();

 private:
  VertexHelper mesh_;
  bool dirty_ = true;
  Rect last_rect_;
  Color last_color_;
  Color tint_ = Color::white();
};

}  // namespace engine
