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
    bool trigger = false;
    Collision2D data_a, data_b;  // as seen by a and by b
  };
  using Key = std::pair<int, int>;

  static bool Usable(const Collider2D* c);
  bool ShouldContact(const Collider2D* a, const Collider2D* b, bool* trigger) const;
  void SyncBodies();
  void SyncCollider(Collider2D* c, ColliderRec& rec);
  void ClearFixtures(ColliderRec& rec);
  void WriteBack();
  void FindContacts(std::map<Key, Contact>* out);
  void Deliver(std::map<Key, Contact>& next);
  void RaiseExitFor(const Collider2D* c);

  World& world_;
  EventHandle handler_ = 0;
  std::unique_ptr<b2World> b2_;
  uint64_t next_seq_ = 0;
  std::unordered_map<Collider2D*, ColliderRec> colliders_;
  std::unordered_map<Rigidbody2D*, BodyRec> bodies_;
  std::unordered_map<BoxCollider*, uint64_t> boxes_;
  std::map<Key, Contact> contacts_;
  std::vector<ColliderShape> scratch_;
};

}  // namespace engine
