#pragma once
// Connects the render module to input and physics without either knowing
// the other:
// - pointer hits look through the cameras: every enabled camera that draws
//   to the screen and whose pixel rect holds the pointer, highest depth
//   first (of equal depth the one drawn last), each seeing the layers of its
//   culling mask; with no such camera the input module's default view stays;
// - colliders added without a size take the rectangle of the object's
//   SpriteRenderer sprite (flips included).
// The executable installs these at start-up; tests that want them call
// Install and Uninstall themselves.

#include <vector>

#include "engine/input/pointer_views.h"

namespace engine {

class RenderHooks {
 public:
  static void Install();
  static void Uninstall();
  // The views the pointer provider gives for a screen point.
  static std::vector<PointerViews::View> CameraViews(Vector2 screen);
};

}  // namespace engine
