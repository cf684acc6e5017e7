#pragma once
// A rectangle of `size` centred on `offset`. Added without a size (in code,
// or in a scene file that gives none), it takes the size and centre of the
// object's sprite when the object has one; an offset given alone is kept.

#include "engine/physics/collider2d.h"

namespace engine {

class BoxCollider2D : public Collider2D {
 public:
  Vector2 size{1, 1};
  // Sets the size as given (scene files and copies), so it is never refitted.
  void SetSize(Vector2 s) {
    size = s;
    size_given_ = true;
  }

  // Size and offset from the sprite; false (and unchanged) without one.
  bool FitToSprite();
  void Awake() override;
  void WorldShapes(std::vector<ColliderShape>& out) const override;
  bool ContainsWorldPoint(Vector2 p) const override;
  const char* TypeName() const override { return "BoxCollider2D"; }

 private:
  bool size_given_ = false;
};

}  // namespace engine
