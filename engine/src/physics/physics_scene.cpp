#include "physics_scene.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "affine2.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/core/world_local.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/composite_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

namespace {
WorldLocal<PhysicsScene> g_scenes;

constexpr float kShapeEps = 1e-4f;

float PoseAngle(const Transform* t) { return t->eulerAngles().z * kDeg2Rad; }

// Convex, not too small for Box2D to weld its points together.
bool UsableForBox2D(const ColliderShape& s) {
  if (s.kind == ColliderShape::Kind::Circle) return s.radius > b2_linearSlop;
  if (s.count < 3) return false;
  float area2 = 0;
  for (int i = 0; i < s.count; ++i) {
    Vector2 a = s.points[i], b = s.points[(i + 1) % s.count];
    if ((b - a).sqrMagnitude() < 4 * b2_linearSlop * b2_linearSlop) return false;
    area2 += a.x * b.y - b.x * a.y;
  }
  return std::fabs(area2) > 1e-6f;
}

void Broadcast(SceneObject* o, SceneObject* also, const std::function<void(Component*)>& fn) {
  std::vector<Ref<Component>> targets;
  for (SceneObject* obj : {o, also == o ? nullptr : also}) {
    if (!obj || !obj->IsAlive()) continue;
    for (auto& c : obj->components())
      if (c->IsAlive()) targets.emplace_back(c.get());
  }
  for (auto& r : targets)
    if (Component* c = r.get())
      if (c->isActiveAndEnabled()) fn(c);
}

Collision2D MakeCollision(Collider2D* self, Collider2D* other) {
  Collision2D c;
  c.collider = other;
  c.otherCollider = self;
  c.rigidbody = other->attachedRigidbody();
  c.otherRigidbody = self->attachedRigidbody();
  Vector2 vo = c.rigidbody ? c.rigidbody->velocity() : Vector2{};
  Vector2 vs = c.otherRigidbody ? c.otherRigidbody->velocity() : Vector2{};
  c.relativeVelocity = vo - vs;
  return c;
}

// World manifold of two overlapping fixtures, or no points when Box2D finds none.
void ManifoldPoints(b2Fixture* fa, b2Fixture* fb, std::vector<ContactPoint2D>* for_a,
                    std::vector<ContactPoint2D>* for_b) {
  b2Manifold m;
  const b2Transform& xa = fa->GetBody()->GetTransform();
  const b2Transform& xb = fb->GetBody()->GetTransform();
  b2Shape* sa = fa->GetShape();
  b2Shape* sb = fb->GetShape();
  bool swapped = false;
  if (sa->GetType() == b2Shape::e_circle && sb->GetType() == b2Shape::e_circle) {
    b2CollideCircles(&m, static_cast<b2CircleShape*>(sa), xa, static_cast<b2CircleShape*>(sb), xb);
  } else if (sa->GetType() == b2Shape::e_polygon && sb->GetType() == b2Shape::e_polygon) {
    b2CollidePolygons(&m, static_cast<b2PolygonShape*>(sa), xa, static_cast<b2PolygonShape*>(sb), xb);
  } else if (sa->GetType() == b2Shape::e_polygon) {
    b2CollidePolygonAndCircle(&m, static_cast<b2PolygonShape*>(sa), xa,
                              static_cast<b2CircleShape*>(sb), xb);
  } else {
    swapped = true;
    b2CollidePolygonAndCircle(&m, static_cast<b2PolygonShape*>(sb), xb,
                              static_cast<b2CircleShape*>(sa), xa);
  }
  if (m.pointCount == 0) return;
  b2WorldManifold wm;
  if (!swapped) wm.Initialize(&m, xa, sa->m_radius, xb, sb->m_radius);
  else wm.Initialize(&m, xb, sb->m_radius, xa, sa->m_radius);
  // wm.normal points from the first shape to the second.
  Vector2 n{wm.normal.x, wm.normal.y};
  if (swapped) n = -n;  // now from a to b
  for (int i = 0; i < m.pointCount; ++i) {
    Vector2 p{wm.points[i].x, wm.points[i].y};
    for_a->push_back({p, -n, wm.separations[i]});
    for_b->push_back({p, n, wm.separations[i]});
  }
}
}  // namespace

PhysicsScene::PhysicsScene(World& w) : world_(w) {
  Vector2 g = Physics2D::gravity();
  b2_ = std::make_unique<b2World>(b2Vec2(g.x, g.y));
  handler_ = w.AddPhaseHandler(FramePhase::Physics, [this] { Step(); });
}

// The world is going away: only our own Box2D state is freed here.
PhysicsScene::~PhysicsScene() = default;

PhysicsScene* PhysicsScene::Get() { return g_scenes.Get(); }
PhysicsScene* PhysicsScene::Find() { return g_scenes.Find(); }

void PhysicsScene::Add(Collider2D* c) {
  auto& rec = colliders_[c];
  rec.seq = ++next_seq_;
}

void PhysicsScene::Remove(Collider2D* c) {
  auto it = colliders_.find(c);
  if (it == colliders_.end()) return;
  ClearFixtures(it->second);
  if (it->second.own_body) b2_->DestroyBody(it->second.own_body);
  colliders_.erase(it);
  RaiseExitFor(c);
}

void PhysicsScene::Add(Rigidbody2D* r) { bodies_[r]; }

void PhysicsScene::Remove(Rigidbody2D* r) {
  auto it = bodies_.find(r);
  if (it == bodies_.end()) return;
  if (it->second.body) {
    for (auto& [c, rec] : colliders_)
      if (rec.body == it->second.body) {
        rec.fixtures.clear();  // go with the body
        rec.local.clear();
        rec.body = nullptr;
      }
    b2_->DestroyBody(it->second.body);
  }
  bodies_.erase(it);
}

void PhysicsScene::Add(BoxCollider* b) { boxes_[b] = ++next_seq_; }
void PhysicsScene::Remove(BoxCollider* b) { boxes_.erase(b); }

void PhysicsScene::ClearFixtures(ColliderRec& rec) {
  if (rec.body)
    for (b2Fixture* f : rec.fixtures) rec.body->DestroyFixture(f);
  rec.fixtures.clear();
  rec.local.clear();
  rec.body = nullptr;
}

bool PhysicsScene::Usable(const Collider2D* c) {
  if (!c->isActiveAndEnabled()) return false;
  Rigidbody2D* rb = c->attachedRigidbody();
  return !rb || rb->simulated;
}

// Which pairs touch: one side must be on a moving (dynamic or kinematic)
// body; triggers touch every body type; solid kinematic bodies touch only
// dynamic ones unless they ask for full kinematic contacts.
bool PhysicsScene::ShouldContact(const Collider2D* a, const Collider2D* b, bool* trigger) const {
  Rigidbody2D* ra = a->attachedRigidbody();
  Rigidbody2D* rb = b->attachedRigidbody();
  if (ra && ra == rb) return false;
  auto type = [](Rigidbody2D* r) { return r ? r->body_type : RigidbodyType2D::Static; };
  RigidbodyType2D ta = type(ra), tb = type(rb);
  if (ta == RigidbodyType2D::Static && tb == RigidbodyType2D::Static) return false;
  *trigger = a->is_trigger || b->is_trigger;
  if (*trigger) return true;
  if (ta == RigidbodyType2D::Dynamic || tb == RigidbodyType2D::Dynamic) return true;
  return (ta == RigidbodyType2D::Kinematic && ra->use_full_kinematic_contacts) ||
         (tb == RigidbodyType2D::Kinematic && rb->use_full_kinematic_contacts);
}

void PhysicsScene::SyncBodies() {
  Vector2 g = Physics2D::gravity();
  b2_->SetGravity(b2Vec2(g.x, g.y));
  for (auto& [rb, rec] : bodies_) {
    if (!rb->simulated) {
      if (rec.body) {
        for (auto& [c, crec] : colliders_)
          if (crec.body == rec.body) {
            crec.fixtures.clear();
            crec.local.clear();
            crec.body = nullptr;
          }
        b2_->DestroyBody(rec.body);
        rec.body = nullptr;
      }
      continue;
    }
    Transform* t = rb->transform();
    Vector3 p = t->position();
    float angle = PoseAngle(t);
    b2BodyType type = rb->body_type == RigidbodyType2D::Dynamic     ? b2_dynamicBody
                      : rb->body_type == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                                    : b2_staticBody;
    if (!rec.body) {
      b2BodyDef def;
      def.type = type;
      def.position.Set(p.x, p.y);
      def.angle = angle;
      rec.body = b2_->CreateBody(&def);
      rec.pose_pos = def.position;
      rec.pose_angle = angle;
    }
    b2Body* body = rec.body;
    if (body->GetType() != type) body->SetType(type);
    // Transforms drive static and kinematic bodies; a dynamic body follows a
    // transform only when something else moved it since the last step.
    bool moved = std::fabs(p.x - rec.pose_pos.x) > 1e-6f || std::fabs(p.y - rec.pose_pos.y) > 1e-6f ||
                 std::fabs(angle - rec.pose_angle) > 1e-6f;
    if (moved) {
      body->SetTransform(b2Vec2(p.x, p.y), angle);
      rec.pose_pos = b2Vec2(p.x, p.y);
      rec.pose_angle = angle;
    }
    body->SetGravityScale(rb->gravity_scale);
    body->SetFixedRotation(rb->fixed_angle);
    if (type != b2_staticBody) {
      body->SetLinearVelocity(b2Vec2(rb->velocity_.x, rb->velocity_.y));
      body->SetAngularVelocity(rb->angular_velocity_ * kDeg2Rad);
    }
  }
}

void PhysicsScene::SyncCollider(Collider2D* c, ColliderRec& rec) {
  if (!Usable(c) || (c->used_by_composite && c->composite())) {
    ClearFixtures(rec);
    return;
  }
  Rigidbody2D* rb = c->attachedRigidbody();
  b2Body* body = nullptr;
  Affine2 to_body;  // world -> body
  if (rb) {
    auto it = bodies_.find(rb);
    if (it == bodies_.end() || !it->second.body) {
      ClearFixtures(rec);
      return;
    }
    body = it->second.body;
    if (rec.own_body) {
      ClearFixtures(rec);
      b2_->DestroyBody(rec.own_body);
      rec.own_body = nullptr;
    }
    const b2Transform& xf = body->GetTransform();
    Affine2 pose{xf.q.c, xf.q.s, -xf.q.s, xf.q.c, xf.p.x, xf.p.y};
    pose.Inverse(&to_body);
  } else {
    if (!rec.own_body) {
      ClearFixtures(rec);
      b2BodyDef def;
      def.type = b2_staticBody;
      rec.own_body = b2_->CreateBody(&def);
    }
    body = rec.own_body;  // identity pose: shapes stay in world space
  }
  scratch_.clear();
  c->WorldShapes(scratch_);
  for (auto& s : scratch_) {
    if (s.kind == ColliderShape::Kind::Circle) {
      s.center = to_body.Apply(s.center);
    } else {
      for (int i = 0; i < s.count; ++i) s.points[i] = to_body.Apply(s.points[i]);
    }
  }
  std::erase_if(scratch_, [](const ColliderShape& s) { return !UsableForBox2D(s); });
  bool same = rec.body == body && rec.trigger == c->is_trigger && rec.local.size() == scratch_.size();
  for (size_t i = 0; same && i < scratch_.size(); ++i) same = rec.local[i].Near(scratch_[i], kShapeEps);
  if (same) return;
  ClearFixtures(rec);
  rec.body = body;
  rec.trigger = c->is_trigger;
  for (auto& s : scratch_) {
    b2FixtureDef fd;
    fd.isSensor = c->is_trigger;
    fd.density = 1;
    fd.friction = 0.4f;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
    b2PolygonShape poly;
    b2CircleShape circle;
    if (s.kind == ColliderShape::Kind::Circle) {
      circle.m_p.Set(s.center.x, s.center.y);
      circle.m_radius = s.radius;
      fd.shape = &circle;
    } else {
      b2Vec2 pts[ColliderShape::kMaxPoints];
      for (int i = 0; i < s.count; ++i) pts[i].Set(s.points[i].x, s.points[i].y);
      poly.Set(pts, s.count);
      fd.shape = &poly;
    }
    rec.fixtures.push_back(body->CreateFixture(&fd));
  }
  rec.local = scratch_;
}

void PhysicsScene::WriteBack() {
  for (auto& [rb, rec] : bodies_) {
    if (!rec.body || rec.body->GetType() == b2_staticBody) continue;
    b2Vec2 v = rec.body->GetLinearVelocity();
    rb->velocity_ = {v.x, v.y};
    rb->angular_velocity_ = rec.body->GetAngularVelocity() * kRad2Deg;
    if (rec.body->GetType() == b2_kinematicBody && v.x == 0 && v.y == 0 &&
        rec.body->GetAngularVelocity() == 0)
      continue;
    b2Vec2 p = rec.body->GetPosition();
    float angle = rec.body->GetAngle();
    if (p.x == rec.pose_pos.x && p.y == rec.pose_pos.y && angle == rec.pose_angle) continue;
    Transform* t = rb->transform();
    Vector3 cur = t->position();
    t->SetPosition({p.x, p.y, cur.z});
    Vector3 e = t->eulerAngles();
    if (std::fabs(angle - rec.pose_angle) > 1e-7f) t->SetEulerAngles({e.x, e.y, angle * kRad2Deg});
    rec.pose_pos = p;
    rec.pose_angle = angle;
  }
}

void PhysicsScene::FindContacts(std::map<Key, Contact>* out) {
  struct Query : b2QueryCallback {
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* f) override {
      found.push_back(f);
      return true;
    }
  } query;
  for (auto& [c, rec] : colliders_) {
    if (!rec.body || rec.body->GetType() == b2_staticBody || rec.fixtures.empty()) continue;
    for (b2Fixture* fa : rec.fixtures) {
      query.found.clear();
      b2_->QueryAABB(&query, fa->GetAABB(0));
      for (b2Fixture* fb : query.found) {
        auto* other = reinterpret_cast<Collider2D*>(fb->GetUserData().pointer);
        if (other == c || fb->GetBody() == fa->GetBody()) continue;
        int ia = c->GetInstanceID(), ib = other->GetInstanceID();
        Key key = ia < ib ? Key{ia, ib} : Key{ib, ia};
        // Two moving colliders: the pair is handled from the lower id only.
        if (fb->GetBody()->GetType() != b2_staticBody && ib < ia) continue;
        auto found = out->find(key);
        bool trigger = false;
        if (!ShouldContact(c, other, &trigger)) continue;
        if (!b2TestOverlap(fa->GetShape(), 0, fb->GetShape(), 0, fa->GetBody()->GetTransform(),
                           fb->GetBody()->GetTransform()))
          continue;
        Collider2D* a = ia < ib ? c : other;
        Collider2D* b = ia < ib ? other : c;
        if (found == out->end()) {
          Contact ct;
          ct.a = a;
          ct.b = b;
          ct.trigger = trigger;
          if (!trigger) {
            ct.data_a = MakeCollision(a, b);
            ct.data_b = MakeCollision(b, a);
          }
          found = out->emplace(key, std::move(ct)).first;
        }
        if (!trigger) {
          b2Fixture* fxa = a == c ? fa : fb;
          b2Fixture* fxb = a == c ? fb : fa;
          ManifoldPoints(fxa, fxb, &found->second.data_a.contacts, &found->second.data_b.contacts);
        }
      }
    }
  }
}

void PhysicsScene::Deliver(std::map<Key, Contact>& next) {
  enum class Kind { Enter, Stay, Exit };
  struct Ev {
    Kind kind;
    Contact c;
  };
  std::vector<Ev> events;
  for (auto& [key, ct] : contacts_) {
    auto it = next.find(key);
    if (it == next.end() || it->second.trigger != ct.trigger) events.push_back({Kind::Exit, ct});
  }
  for (auto& [key, ct] : next) {
    auto it = contacts_.find(key);
    bool existed = it != contacts_.end() && it->second.trigger == ct.trigger;
    events.push_back({existed ? Kind::Stay : Kind::Enter, ct});
  }
  contacts_ = std::move(next);
  for (Ev& ev : events) {
    for (int side = 0; side < 2; ++side) {
      Collider2D* self = side == 0 ? ev.c.a.get() : ev.c.b.get();
      Collider2D* other = side == 0 ? ev.c.b.get() : ev.c.a.get();
      if (!self || !other) continue;
      Rigidbody2D* rb = self->attachedRigidbody();
      SceneObject* also = rb ? rb->gameObject() : nullptr;
      if (ev.c.trigger) {
        Ref<Collider2D> other_ref(other);
        Broadcast(self->gameObject(), also, [&](Component* comp) {
          Collider2D* o = other_ref.get();
          if (!o) return;
          if (ev.kind == Kind::Enter) comp->OnTriggerEnter2D(o);
          else if (ev.kind == Kind::Stay) comp->OnTriggerStay2D(o);
          else comp->OnTriggerExit2D(o);
        });
      } else {
        const Collision2D& data = side == 0 ? ev.c.data_a : ev.c.data_b;
        Broadcast(self->gameObject(), also, [&](Component* comp) {
          if (ev.kind == Kind::Enter) comp->OnCollisionEnter2D(data);
          else if (ev.kind == Kind::Stay) comp->OnCollisionStay2D(data);
          else comp->OnCollisionExit2D(data);
        });
      }
    }
  }
}

// A collider leaving the simulation ends its contacts at once; the other
// side hears of it while the leaving collider is still valid.
void PhysicsScene::RaiseExitFor(const Collider2D* c) {
  std::vector<Contact> ended;
  for (auto it = contacts_.begin(); it != contacts_.end();) {
    if (it->second.a.get() == c || it->second.b.get() == c ||
        (!it->second.a && it->first.first == c->GetInstanceID()) ||
        (!it->second.b && it->first.second == c->GetInstanceID())) {
      ended.push_back(it->second);
      it = contacts_.erase(it);
    } else {
      ++it;
    }
  }
  Collider2D* self_ptr = const_cast<Collider2D*>(c);
  for (Contact& ct : ended) {
    Collider2D* other = ct.a.get() == c ? ct.b.get() : ct.a.get();
    if (!other) continue;
    Rigidbody2D* rb = other->attachedRigidbody();
    SceneObject* also = rb ? rb->gameObject() : nullptr;
    const Collision2D& data = ct.a.get() == c ? ct.data_b : ct.data_a;
    Broadcast(other->gameObject(), also, [&](Component* comp) {
      if (ct.trigger) comp->OnTriggerExit2D(self_ptr);
      else comp->OnCollisionExit2D(data);
    });
  }
}

void PhysicsScene::Step() {
  SyncBodies();
  for (auto& [c, rec] : colliders_) SyncCollider(c, rec);
  float dt = Time::deltaTime();
  if (dt <= 0) return;  // a stopped clock runs no simulation and raises no hooks
  b2_->Step(dt, 8, 3);
  WriteBack();
  std::map<Key, Contact> next;
  FindContacts(&next);
  Deliver(next);
}

bool PhysicsScene::IsTouching(const Collider2D* a, const Collider2D* b) const {
  if (!a || !b) return false;
  int ia = a->GetInstanceID(), ib = b->GetInstanceID();
  return contacts_.count(ia < ib ? Key{ia, ib} : Key{ib, ia}) > 0;
}

namespace {
// The owner that a pointer hit or an overlap reports: a collider merged into
// a composite reports the composite.
Collider2D* Reported(Collider2D* c) {
  if (c->used_by_composite)
    if (CompositeCollider2D* comp = c->composite()) return comp;
  return c;
}
}  // namespace

Collider2D* PhysicsScene::OverlapPoint(Vector2 p, int mask) const {
  Collider2D* best = nullptr;
  float best_z = std::numeric_limits<float>::infinity();
  uint64_t best_seq = 0;
  for (auto& [c, rec] : colliders_) {
    if (!Usable(c) || !((mask >> (c->gameObject()->layer & 31)) & 1)) continue;
    if (c->is_trigger && !Physics2D::queriesHitTriggers) continue;
    if (dynamic_cast<CompositeCollider2D*>(c)) continue;  // through its parts
    if (!c->ContainsWorldPoint(p)) continue;
    Collider2D* r = Reported(c);
    if (r != c && !Usable(r)) continue;
    auto rec_it = colliders_.find(r);
    if (rec_it == colliders_.end()) continue;
    float z = r->transform()->position().z;
    uint64_t seq = rec_it->second.seq;
    if (!best || z < best_z || (z == best_z && seq > best_seq)) {
      best = r;
      best_z = z;
      best_seq = seq;
    }
  }
  return best;
}

Component* PhysicsScene::PointerTarget(Vector2 p, int mask) const {
  Component* best = OverlapPoint(p, mask);
  float best_z = best ? best->transform()->position().z : std::numeric_limits<float>::infinity();
  uint64_t best_seq = 0;
  if (best) best_seq = colliders_.find(static_cast<Collider2D*>(best))->second.seq;
  for (auto& [b, seq] : boxes_) {
    if (!b->isActiveAndEnabled() || !((mask >> (b->gameObject()->layer & 31)) & 1)) continue;
    if (b->is_trigger && !Physics2D::queriesHitTriggers) continue;
    float z = 0;
    if (!b->RayHit(p, &z)) continue;
    if (!best || z < best_z || (z == best_z && seq > best_seq)) {
      best = b;
      best_z = z;
      best_seq = seq;
    }
  }
  return best;
}

}  // namespace engine
