#pragma once
// Screen helpers of the arcade road objects: the main camera's world point of
// a screen point and the screen point of a world point, keeping z; without a
// main camera the point is returned as it is.

#include "engine/core/math.h"
#include "engine/render/camera.h"

namespace game::arcade {

inline engine::Vector3 ScreenToWorld(engine::Vector3 screen, float z) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return {screen.x, screen.y, z};
  engine::Vector3 w = cam->ScreenToWorldPoint(screen);
  return {w.x, w.y, z};
}

inline engine::Vector3 WorldToScreen(engine::Vector3 world) {
  engine::Camera* cam = engine::Camera::main();
  return cam ? cam->WorldToScreenPoint(world) : world;
}

}  // namespace game::arcade
