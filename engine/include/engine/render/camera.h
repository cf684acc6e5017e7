#pragma once
// Orthographic cameras.
//
// A camera looks down +z from its position, turned by its rotation; its view
// is 2 x orthographicSize world units high and `aspect` times that wide, and
// lands on the pixel rectangle of its target (a render texture, or the screen
// when none). `rect` is that rectangle normalised to the target; pixelRect()
// gives it in pixels. Renderers are drawn when their object's layer is in
// `cullingMask`, ordered by material render queue, sorting layer, order in
// layer, then view depth back to front (larger z first), ties in creation
// order.
//
// Enabled cameras of active objects render once per frame after LateUpdate,
// by `depth` (lower first, ties in creation order). Render() renders at once.

#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/render_texture.h"

namespace engine {

// Values as in the engine the game was written for.
class CameraReuse;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Component {
 public:
  ~Camera() override;

  bool orthographic = true;  // only orthographic projection is drawn
  float orthographicSize = 5.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  int cullingMask = -1;
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color backgroundColor{0.19215687f, 0.3019608f, 0.4745098f, 0.0f};
  std::shared_ptr<RenderTexture> targetTexture;
  Rect rect{0, 0, 1, 1};
  float depth = 0.0f;
  // Draws what it sees as a silhouette: every pixel a renderer draws becomes
  // white with the alpha the renderers leave there (after their own
  // shaders), laid over the background colour (cleared) or over what the
  // target holds (`Nothing`). Completion tests read coverage from it
  // whatever the colours drawn.
  bool silhouette = false;

  // The texture it draws into: targetTexture, or the screen.
  RenderTexture& target() const;
  Rect pixelRect() const;
  void SetPixelRect(Rect r);
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  // Draws every visible renderer into the target now.
  void Render();

  // Conversions. Screen points are target pixels (x, y) with z the distance
  // in front of the camera; viewport points are 0..1 over the pixel rect.
  Vector3 WorldToScreenPoint(Vector3 p) const;
  Vector3 ScreenToWorldPoint(Vector3 p) const;
  Vector3 WorldToViewportPoint(Vector3 p) const;
  Vector3 ViewportToWorldPoint(Vector3 p) const;
  Vector3 ScreenToViewportPoint(Vector3 p) const;
  Vector3 ViewportToScreenPoint(Vector3 p) const;
  Matrix4x4 worldToCameraMatrix() const;
  // World to target pixels (x, y) and view depth (z).
  Matrix4x4 worldToTargetMatrix() const;

  // The first enabled camera of an active object tagged "MainCamera".
  static Camera* main();
  // Enabled cameras of active objects, sorted by depth.
  static std::vector<Camera*> allCameras();
  static int allCamerasCount() { return static_cast<int>(allCameras().size()); }
  // Renders every enabled camera by depth (the frame's render phase).
  static void RenderAll();

  void OnEnable() override;
  void OnDisable() override;
  const char* TypeName() const override { return "Camera"; }

 private:
  // reuse: a frame's render, which may redraw only what can have changed.
  void RenderFrame(bool reuse);
  void ApplySilhouette(const RenderTexture& drawn, RenderTexture& tgt, RectInt r,
                       bool over_background) const;
  bool registered_ = false;
  std::shared_ptr<CameraReuse> reuse_;
};

}  // namespace engine
