#pragma once
// A 2D body. Static and kinematic bodies follow their transform; dynamic
// bodies (and kinematic ones given a velocity) move by the simulation and
// write their transform after each step. A body that is not simulated takes
// no part in contacts or queries. Kinematic bodies touch only dynamic ones
// unless `use_full_kinematic_contacts` is set; triggers touch every body type.

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

class Rigidbody2D : public Component {
 public:
  RigidbodyType2D body_type = RigidbodyType2D::Dynamic;
  float gravity_scale = 1;
  bool simulated = true;
  bool use_full_kinematic_contacts = false;
  bool fixed_angle = false;

  bool isKinematic() const { return body_type == RigidbodyType2D::Kinematic; }
  void SetIsKinematic(bool k) {
    body_type = k ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic;
  }
  Vector2 velocity() const { return velocity_; }
  void SetVelocity(Vector2 v) { velocity_ = v; }
  // Degrees per second.
  float angularVelocity() const { return angular_velocity_; }
  void SetAngularVelocity(float w) { angular_velocity_ = w; }
  Vector2 position() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "Rigidbody2D"; }

 private:
  friend class PhysicsScene;
  Vector2 velocity_;
  float angular_velocity_ = 0;
};

}  // namespace engine
