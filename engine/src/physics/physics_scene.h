#pragma once
// Per-world physics state: the Box2D world, the registered colliders and
// bodies, and the contacts of the last step.

#include <box2d/box2d.h>

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/physics/collider_shape.h"
#include "engine/physics/collision2d.h"

namespace engine {

class World;
class Collider2D;
class Rigidbody2D;
class BoxCollider;
class Component;

class PhysicsScene {
 public:
  explicit PhysicsScene(World& w);
  ~PhysicsScene();

  // The state of the current world (made on first use), or null without one.
  static PhysicsScene* Get();
  static PhysicsScene* Find();

  void Add(Collider2D* c);
  void Remove(Collider2D* c);
  void Add(Rigidbody2D* r);
  void Remove(Rigidbody2D* r);
  void Add(BoxCollider* b);
  void Remove(BoxCollider* b);

  // One simulation step over the frame's scaled time, then the contact hooks.
  void Step();

  bool IsTouching(const Collider2D* a, const Collider2D* b) const;
  Collider2D* OverlapPoint(Vector2 p, int mask) const;
  Component* PointerTarget(Vector2 p, int mask) const;
  size_t contactCount() const { return contacts_.size(); }

 private:
  struct ColliderRec {
    Collider2D* self = nullptr;
    Rigidbody2D* rb = nullptr;  // attached rigidbody, refreshed before each use
    bool merged = false;        // part of a composite
    bool is_composite = false;
    uint64_t seq = 0;
    b2Body* own_body = nullptr;  // static body of a collider without rigidbody
    b2Body* body = nullptr;      // where the fixtures are
    std::vector<b2Fixture*> fixtures;
    std::vector<ColliderShape> local;
    bool trigger = false;
  };
  struct BodyRec {
    b2Body* body = nullptr;
    b2Vec2 pose_pos{0, 0};  // the pose last set or written
    float pose_angle = 0;
  };
  struct Contact {
    Ref<Collider2D> a, b;
    Rigidbody2D* rb_a = nullptr;
    Rigidbody2D* rb_b = nullptr;
    bool trigger = false;
    Collision2D data_a, data_b;  // as seen by a and by b
    bool ended = false;          // ended by a collider leaving during delivery
  };
  using Key = std::pair<int, int>;

  static bool Usable(const ColliderRec& r);
  static bool ShouldContact(const ColliderRec& a, const ColliderRec& b, bool* trigger);
  void RefreshAttachments() const;
  void SyncBodies();
  void SyncCollider(Collider2D* c, ColliderRec& rec);
  void ClearFixtures(ColliderRec& rec);
  void WriteBack();
  using ContactList = std::vector<std::pair<Key, Contact>>;  // sorted by key
  void FindContacts(ContactList* out);
  void Deliver(ContactList& next);
  void RaiseExitFor(const Collider2D* c);

  World& world_;
  EventHandle handler_ = 0;
  std::unique_ptr<b2World> b2_;
  uint64_t next_seq_ = 0;
  mutable std::unordered_map<Collider2D*, ColliderRec> colliders_;
  mutable bool attach_dirty_ = true;
  bool delivering_ = false;
  std::unordered_map<Rigidbody2D*, BodyRec> bodies_;
  std::unordered_map<BoxCollider*, uint64_t> boxes_;
  ContactList contacts_;
  std::vector<ColliderShape> scratch_;
};

}  // namespace engine
