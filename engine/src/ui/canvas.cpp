/*
 * Registers each canvas with the UI system and fits the root canvas to its target. With a camera,
 * Layout sizes the rectangle to the camera's view at planeDistance; without one, world units equal
 * screen pixels. Canvases nested under another are left alone by Layout.
 */
#include "engine/ui/canvas.h"

#include "engine/core/screen.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "ui_system.h"

namespace engine {

Canvas::Canvas() : system_(UiSystem::Get()) {
  if (system_) system_->AddCanvas(this);
}

Canvas::~Canvas() {
  if (system_) system_->RemoveCanvas(this);
}

void Canvas::Awake() {
  if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
  Layout();
}

RectTransform* Canvas::rectTransform() const {
  return GetComponent<RectTransform>();
}

// The search starts at the parent, so the canvas does not count itself.
bool Canvas::isRootCanvas() const {
  for (SceneObject* o = gameObject() ? gameObject()->parentObject() : nullptr; o;
       o = o->parentObject())
    if (o->GetComponent<Canvas>()) return false;
  return true;
}

Camera* Canvas::drawCamera() const {
  if (renderMode != RenderMode::ScreenSpaceCamera) return nullptr;
  return worldCamera.get();
}

void Canvas::Layout() {
  RectTransform* rt = rectTransform();
  if (!rt || !isRootCanvas()) return;
  Transform* t = transform();
  Vector3 pos, scale;
  Quaternion rot = Quaternion::identity();
  if (Camera* cam = drawCamera()) {
    const float h = 2.0f * cam->orthographicSize, w = h * cam->aspect();
    // With orthographicSize 5 and aspect 1.6 the view is 16 x 10 world units. The rectangle is
    // enlarged by kUnitsPerWorldUnit, and the scale below shrinks it back to fit.
    rt->DriveAsRoot({w * kUnitsPerWorldUnit, h * kUnitsPerWorldUnit});
    rot = cam->transform()->rotation();
    pos = cam->transform()->position() + rot * Vector3::forward() * planeDistance;
    scale = {1 / kUnitsPerWorldUnit, 1 / kUnitsPerWorldUnit, 1};
  } else {
    const Vector2 px{float(Screen::width()), float(Screen::height())};
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled())
      SetScaleFactor(scaler->ComputeScaleFactor(px));
    const float s = scale_factor_;
    // For a 1920 x 1080 screen and factor 2, the rectangle is 960 x 540, and scaling by 2 makes it
    // cover the screen again.
    rt->DriveAsRoot(px / s);
    pos = {px.x / 2, px.y / 2, 0};
    scale = {s, s, 1};
  }
  // Setters are called only on a real change, so repeated layouts leave an unchanged transform
  // untouched.
  if (!(t->position() == pos)) t->SetPosition(pos);
  if (!(t->rotation() == rot)) t->SetRotation(rot);
  if (!(t->localScale() == scale)) t->SetLocalScale(scale);
}

Matrix4x4 Canvas::worldToTargetMatrix() const {
  if (Camera* cam = drawCamera()) return cam->worldToTargetMatrix();
  return Matrix4x4::identity();
}

Vector3 Canvas::ScreenToWorldPoint(Vector2 screen) const {
  if (Camera* cam = drawCamera())
    return cam->ScreenToWorldPoint({screen.x, screen.y, planeDistance});
  return {screen.x, screen.y, 0};
}

}  // namespace engine
