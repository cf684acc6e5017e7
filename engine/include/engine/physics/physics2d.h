#pragma once
// Scene-wide 2D physics queries and settings of the current world.

#include "engine/core/math.h"
#include "engine/core/static_reset.h"

namespace engine {

class Collider2D;
class Component;

class Physics2D {
 public:
  static constexpr int kIgnoreRaycastLayer = 2;
  static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
  static constexpr int kAllLayers = ~0;

  static Vector2 gravity() { return gravity_; }
  static void SetGravity(Vector2 g) { gravity_ = g; }
  static inline bool queriesHitTriggers = true;

  // The collider under a world point whose object's layer is in the mask;
  // with several, the one with the smallest z, then the most recently enabled.
  static Collider2D* OverlapPoint(Vector2 point, int layer_mask = kDefaultRaycastLayers);
  static bool IsTouching(const Collider2D* a, const Collider2D* b);
  // The pointer target under a world point: a 2D collider or a BoxCollider,
  // nearest first (smallest z of the hit, then most recently enabled).
  static Component* PointerTarget(Vector2 point, int layer_mask = kDefaultRaycastLayers);

  static void Reset() {
    gravity_ = {0, -9.81f};
    queriesHitTriggers = true;
  }
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);

 private:
  static inline Vector2 gravity_{0, -9.81f};
};

}  // namespace engine
