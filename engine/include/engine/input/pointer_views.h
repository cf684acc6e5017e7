#pragma once
// How a screen point maps into the world for pointer hits. RenderHooks
// (render_hooks.h) replaces the provider with the cameras (highest depth
// first, each with its culling mask); the default is one orthographic view of half-height 5 units
// centred at the origin, covering the whole screen, that sees every layer.
// An interface hit test (set by the interface module) keeps world objects
// from being hit where an interface element lies under the pointer, except
// under a canvas that passes the pointer to the world (Canvas::passPointerToWorld).

#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/static_reset.h"

namespace engine {

class PointerViews {
 public:
  struct View {
    Vector2 world;   // the point under the pointer
    int layer_mask;  // layers this view can hit
  };
  using Provider = std::function<std::vector<View>(Vector2 screen)>;
  using InterfaceHitTest = std::function<bool(Vector2 screen)>;

  static void SetProvider(Provider p);
  static void SetInterfaceHitTest(InterfaceHitTest t);
  static std::vector<View> Views(Vector2 screen);
  static bool OverInterface(Vector2 screen);
  // The default mapping, for a screen of the current size.
  static Vector2 DefaultScreenToWorld(Vector2 screen);
  static void Reset();
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);
};

}  // namespace engine
