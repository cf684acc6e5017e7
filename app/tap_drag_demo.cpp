/*
 * Tells a tap from a drag with one flag: OnMouseDown clears dragged_, an OnMouseDrag with real
 * movement sets it, and the release handlers read it. OnMouseUp logs the drop position only after
 * a drag, and OnMouseUpAsButton plays the sound only without one, so a gesture is never reported
 * as both.
 */
#include "tap_drag_demo.h"

#include <cstdio>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/application.h"
#include "engine/input/input.h"
#include "engine/input/pointer_views.h"
#include "engine/render/camera.h"

namespace app {

using namespace engine;

namespace {
Vector2 ScreenToWorld(Vector2 screen) {
  if (Camera* cam = Camera::main()) {
    Vector3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    return {w.x, w.y};
  }
  return PointerViews::DefaultScreenToWorld(screen);
}
}  // namespace

void TapDragDemo::OnMouseDown() {
  dragged_ = false;
}

void TapDragDemo::OnMouseDrag() {
  Vector2 delta = Input::pointerDelta();
  if (delta == Vector2{}) return;
  Vector3 now = Input::mousePosition();
  Vector2 to = ScreenToWorld({now.x, now.y});
  // Both ends of the movement are converted and only their difference is added, so the object
  // keeps its offset from the pointer, and its z.
  Vector2 from = ScreenToWorld(Vector2{now.x, now.y} - delta);
  Vector3 p = transform()->position();
  transform()->SetPosition({p.x + to.x - from.x, p.y + to.y - from.y, p.z});
  dragged_ = true;
}

void TapDragDemo::OnMouseUp() {
  if (!dragged_) return;
  Vector3 p = transform()->position();
  char where[64];
  std::snprintf(where, sizeof where, "(%.2f, %.2f)", p.x, p.y);
  Debug::Log("TapDragDemo: dragged " + gameObject()->name() + " to " + where);
}

void TapDragDemo::OnMouseUpAsButton() {
  if (dragged_) return;
  std::string sound = "no sound";
  if (tap_sound) {
    AudioSource* s = AudioSource::PlayClipAtPoint(tap_sound, transform()->position());
    if (s && s->isPlaying()) sound = "playing " + tap_sound->name();
  }
  Debug::Log("TapDragDemo: tapped " + gameObject()->name() + " (" + sound + ")");
}

}  // namespace app
