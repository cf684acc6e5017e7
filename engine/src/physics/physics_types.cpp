/*
 * Registers the physics enum and component types with a ComponentRegistry under string names, each
 * component with a table of named fields bound to its members. The four 2D colliders start from
 * one shared table and three of them add their own shape fields, while Rigidbody2D and BoxCollider
 * build their tables from nothing.
 */
#include "engine/physics/physics_types.h"

#include "engine/physics/box_collider.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/composite_collider2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/scene/component_registry.h"

namespace engine {

namespace {
// T must have the three members named here, since their addresses are taken through T. Each call
// returns a new table by value, so a caller can chain its own fields onto it without touching the
// others.
template <typename T>
FieldTable<T> ColliderFields() {
  return FieldTable<T>()
      .Field("is_trigger", &T::is_trigger)
      .Field("used_by_composite", &T::used_by_composite)
      .Field("offset", &T::offset);
}
}  // namespace

void RegisterPhysicsTypes(ComponentRegistry& r) {
  r.RegisterEnum<RigidbodyType2D>({{"Dynamic", RigidbodyType2D::Dynamic},
                                   {"Kinematic", RigidbodyType2D::Kinematic},
                                   {"Static", RigidbodyType2D::Static}});
  // Reading size takes the member, but writing it by name goes through SetSize, unlike the plain
  // fields, which are bound straight to the member.
  r.Register<BoxCollider2D>("BoxCollider2D",
                            ColliderFields<BoxCollider2D>().Property<Vector2>(
                                "size", [](const BoxCollider2D& b) { return b.size; },
                                [](BoxCollider2D& b, Vector2 v) { b.SetSize(v); }));
  r.Register<CircleCollider2D>("CircleCollider2D", ColliderFields<CircleCollider2D>().Field(
                                                       "radius", &CircleCollider2D::radius));
  r.Register<PolygonCollider2D>("PolygonCollider2D", ColliderFields<PolygonCollider2D>().Field(
                                                         "points", &PolygonCollider2D::points));
  // Adds no field of its own, so only the shared three can be reached by name.
  r.Register<CompositeCollider2D>("CompositeCollider2D", ColliderFields<CompositeCollider2D>());
  r.Register<Rigidbody2D>("Rigidbody2D", FieldTable<Rigidbody2D>()
                                             .Field("body_type", &Rigidbody2D::body_type)
                                             .Field("gravity_scale", &Rigidbody2D::gravity_scale)
                                             .Field("simulated", &Rigidbody2D::simulated)
                                             .Field("use_full_kinematic_contacts",
                                                    &Rigidbody2D::use_full_kinematic_contacts)
                                             .Field("fixed_angle", &Rigidbody2D::fixed_angle));
  r.Register<BoxCollider>("BoxCollider", FieldTable<BoxCollider>()
                                             .Field("center", &BoxCollider::center)
                                             .Field("size", &BoxCollider::size)
                                             .Field("is_trigger", &BoxCollider::is_trigger));
}

}  // namespace engine
