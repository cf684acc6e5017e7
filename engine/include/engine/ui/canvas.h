#pragma once
// The root of an interface: every Graphic under a canvas is drawn by it, in
// hierarchy order (later siblings on top), after the cameras have drawn.
//
// ScreenSpaceOverlay: the canvas covers the screen; one unit is scaleFactor
// screen pixels, and its world space is screen pixels (what the pointer
// reports). Overlays draw over everything, by sortingOrder (ties in creation
// order). ScreenSpaceCamera: the canvas stands planeDistance in front of
// `worldCamera` and covers its view at 100 interface units per world unit
// (the scale factor does not apply); it is drawn into the camera's target
// after the cameras, before the overlays, by camera depth. Without a camera
// it behaves as an overlay.
//
// The canvas owns the RectTransform of its object (added when missing) and
// sets its size, position and scale every frame and whenever asked to Layout.
// A canvas under another canvas is part of the outer one.
//
// A canvas blocks the pointer from the world's colliders wherever one of its
// raycast targets lies under it (so taps never pass through popups and
// overlays). With `passPointerToWorld` set, world colliders under it still
// take the pointer while its own elements keep getting their events: an item
// menu whose cells are hit through their colliders and whose list still
// scrolls by drag. Set on the root canvas; it covers everything drawn by it.

#include "engine/core/object.h"
#include "engine/render/camera.h"

namespace engine {

class RectTransform;
class UiSystem;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1 };

class Canvas : public Component {
 public:
  static constexpr float kUnitsPerWorldUnit = 100.0f;
  Canvas();
  ~Canvas() override;

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera;
  float planeDistance = 100.0f;
  int sortingOrder = 0;
  bool passPointerToWorld = false;

  // Interface units to target pixels (overlays); a CanvasScaler sets it.
  float scaleFactor() const { return scale_factor_; }
  void SetScaleFactor(float s) { scale_factor_ = s > 0 ? s : 1.0f; }

  bool isRootCanvas() const;
  RectTransform* rectTransform() const;
  // The camera it is drawn with, or null for an overlay.
  Camera* drawCamera() const;
  // Sets the root rectangle from the screen (or camera) and the scaler now.
  void Layout();
  // World space to target pixels.
  Matrix4x4 worldToTargetMatrix() const;
  // The point of the canvas plane under a screen point.
  Vector3 ScreenToWorldPoint(Vector2 screen) const;

  void Awake() override;
  const char* TypeName() const override { return "Canvas"; }

 private:
  UiSystem* system_ = nullptr;
  float scale_factor_ = 1.0f;
};

}  // namespace engine
