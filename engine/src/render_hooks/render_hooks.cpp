/*
 * Connects pointer handling and 2D colliders to the renderer by callbacks: Install registers one
 * function that lists the cameras under a screen point and one that gives a sprite's local
 * rectangle, and Uninstall sets both back to null.
 */
#include "engine/render_hooks/render_hooks.h"

#include <algorithm>

#include "engine/physics/collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

namespace {

bool SpriteRect(const SceneObject& o, Rect* local_rect) {
  auto* r = o.GetComponent<SpriteRenderer>();
  if (!r || !r->sprite) return false;
  Vector2 mn = r->sprite->localMin(), mx = r->sprite->localMax();
  // A flip mirrors the drawing about the pivot.
  if (r->flipX) {
    // Negating swaps the ends, so the old maximum gives the new minimum: -1 to 3 becomes -3 to 1.
    float lo = -mx.x;
    mx.x = -mn.x;
    mn.x = lo;
  }
  if (r->flipY) {
    float lo = -mx.y;
    mx.y = -mn.y;
    mn.y = lo;
  }
  *local_rect = Rect(mn.x, mn.y, mx.x - mn.x, mx.y - mn.y);
  return true;
}

}  // namespace

std::vector<PointerViews::View> RenderHooks::CameraViews(Vector2 screen) {
  std::vector<Camera*> cams = Camera::allCameras();  // lowest depth first, drawn in this order
  std::vector<PointerViews::View> out;
  bool any_screen_camera = false;
  // Walked backwards, so the camera drawn last, on top, comes first in the result.
  for (auto it = cams.rbegin(); it != cams.rend(); ++it) {
    Camera* c = *it;
    if (c->targetTexture) continue;  // draws into a texture, not onto the screen
    // Set before the point is tested: with a screen camera that misses the point, the result stays
    // empty and the fallback below is not used.
    any_screen_camera = true;
    Rect pr = c->pixelRect();
    // The upper edges are excluded, so a point on the border between two adjoining cameras belongs
    // to one of them.
    if (screen.x < pr.xMin() || screen.x >= pr.xMax() || screen.y < pr.yMin() ||
        screen.y >= pr.yMax())
      continue;
    Vector3 w = c->ScreenToWorldPoint({screen.x, screen.y, 0});
    out.push_back({{w.x, w.y}, c->cullingMask});
  }
  if (!any_screen_camera) out.push_back({PointerViews::DefaultScreenToWorld(screen), ~0});
  return out;
}

void RenderHooks::Install() {
  PointerViews::SetProvider(&RenderHooks::CameraViews);
  Collider2D::SetSpriteRectProvider(&SpriteRect);
}

void RenderHooks::Uninstall() {
  PointerViews::SetProvider(nullptr);
  Collider2D::SetSpriteRectProvider(nullptr);
}

}  // namespace engine
