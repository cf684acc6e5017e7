#pragma once
// Base of the 2D colliders. A collider belongs to the Rigidbody2D on its own
// object or on the nearest parent; without one it is static. Shapes are given
// in the object's local space (scaled and turned with its transform).
//
// Queries (`OverlapPoint`, `bounds`) read the current transforms. Contacts
// (`IsTouching`, the trigger and collision hooks) come from the last physics
// step, which runs in the world's Physics phase; the hooks are raised after
// the step on every enabled component of both objects (and of the rigidbody's
// object when that is another one). Disabling or destroying a collider raises
// the exit hooks on the objects it was touching.

#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Rigidbody2D;
class CompositeCollider2D;
struct ColliderShape;

class Collider2D : public Component {
 public:
  bool is_trigger = false;
  // Merged into the CompositeCollider2D on the attached rigidbody's object.
  bool used_by_composite = false;
  Vector2 offset;

  Rigidbody2D* attachedRigidbody() const;
  // The composite this collider is merged into, if any.
  CompositeCollider2D* composite() const;
  // World-space axis-aligned bounds from the current transform.
  Bounds bounds() const;
  bool OverlapPoint(Vector2 world_point) const;
  // True when the last physics step found the two colliders in contact.
  bool IsTouching(const Collider2D* other) const;
  // False when the shape has no area (nothing can hit or touch it).
  bool HasArea() const;

  // Convex pieces (at most 8 points, or circles) in world space.
  virtual void WorldShapes(std::vector<ColliderShape>& out) const = 0;
  virtual bool ContainsWorldPoint(Vector2 p) const = 0;

  // The sprite's rectangle in the object's local space, used to size colliders
  // that are added without a size. The render module sets the provider.
  using SpriteRectProvider = std::function<bool(const SceneObject& o, Rect* local_rect)>;
  static void SetSpriteRectProvider(SpriteRectProvider p);
  static bool SpriteLocalRect(const SceneObject& o, Rect* local_rect);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace engine
