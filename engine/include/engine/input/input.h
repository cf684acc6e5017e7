#pragma once
// Pointer, touch and key input of the current world.
//
// Front ends, scripts and tests feed events (`Feed...`) at any time on the
// main thread; they take effect in the Input phase of the next frame, in the
// order fed. A button, finger or key changes at most once per frame: a second
// change waits for the next frame, so a press and release fed together still
// give a frame with the button down and one with it up.
//
// Touches drive the mouse: the first finger moves the pointer and holds
// button 0. While a finger is down, mouse events are ignored, so a touch is
// never also delivered as a second mouse event. With multi-touch off, only
// the first finger is seen.
//
// Pointer hooks (Component::OnMouse*) go, in the same phase, to the enabled
// components of the object whose collider is under the pointer: the nearest
// (smallest z), then the most recently enabled. Down goes to the object hit;
// drag (every later frame while held; `pointerDelta` gives the movement) and
// up go to the pressed object wherever the pointer is; up-as-button only when
// the release is over the pressed collider. Enter and exit follow the mouse,
// or a finger while it is down.

#include <vector>

#include "engine/core/math.h"
#include "engine/core/static_reset.h"
#include "engine/input/key_code.h"
#include "engine/input/touch.h"

namespace engine {

class Input {
 public:
  // Screen pixels from the bottom-left corner (z is 0).
  static Vector3 mousePosition();
  // Pointer movement this frame, in screen pixels.
  static Vector2 pointerDelta();
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  static bool GetKeyDown(KeyCode key);
  static bool GetKey(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static int touchCount();
  static Touch GetTouch(int index);
  static std::vector<Touch> touches();
  static bool multiTouchEnabled() { return multi_touch_; }
  static void SetMultiTouchEnabled(bool on) { multi_touch_ = on; }
  // Multi-touch back on (tests); the events live in the world.
  static void Reset() { multi_touch_ = true; }
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);

  // Event feeds.
  static void FeedMouseMove(Vector2 screen);
  static void FeedMouseButton(int button, bool down, Vector2 screen);
  static void FeedTouch(int finger, TouchPhase phase, Vector2 screen);
  static void FeedKey(KeyCode key, bool down);

 private:
  static inline bool multi_touch_ = true;
};

}  // namespace engine
