/*
 * Runs 2D physics for one world: component state is copied into Box2D, the solver steps, poses and
 * velocities are copied back, and the touching pairs are compared with the previous ones to raise
 * enter, stay and exit hooks. Step drives this sequence in the physics phase, over the colliders
 * and bodies registered through Add and Remove. Contacts are found here with Box2D's geometry
 * functions, not a contact listener, and kept sorted by instance id pair, which IsTouching relies
 * on. Point queries test the colliders themselves, not the fixtures.
 */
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

// Tolerance for comparing new shapes with the cached ones. Moving world points into body space
// rounds them a little differently at each pose, and an exact compare would rebuild fixtures for
// that alone.
constexpr float kShapeEps = 1e-4f;

float PoseAngle(const Transform* t) {
  return t->eulerAngles().z * kDeg2Rad;
}

// Convex, not too small for Box2D to weld its points together.
bool UsableForBox2D(const ColliderShape& s) {
  if (s.kind == ColliderShape::Kind::Circle) return s.radius > b2_linearSlop;
  if (s.count < 3) return false;
  float area2 = 0;
  for (int i = 0; i < s.count; ++i) {
    Vector2 a = s.points[i], b = s.points[(i + 1) % s.count];
    // Both sides are squared: an edge shorter than two slops rejects the polygon.
    if ((b - a).sqrMagnitude() < 4 * b2_linearSlop * b2_linearSlop) return false;
    area2 += a.x * b.y - b.x * a.y;
  }
  // The sum is signed by winding, so the absolute value accepts both directions.
  return std::fabs(area2) > 1e-6f;
}

// Calls fn on the enabled components of o (and of `also`, another object).
// Raw pointers are safe here: destroyed objects and components keep their
// memory until the frame ends, and IsAlive tells them apart.
template <typename F>
void Broadcast(SceneObject* o, SceneObject* also, F&& fn) {
  // A hook can start another Broadcast, for instance by disabling a collider, so the list serves
  // as a stack: this call owns the entries from base on, and a nested call appends after them and
  // trims back.
  thread_local std::vector<Component*> targets;
  size_t base = targets.size();
  // When the rigidbody sits on the collider's own object, that object must not be told twice.
  for (SceneObject* obj : {o, also == o ? nullptr : also}) {
    if (!obj || !obj->IsAlive()) continue;
    for (auto& c : obj->components()) targets.push_back(c.get());
  }
  size_t end = targets.size();
  // Access is by index because a nested call may grow the vector and move its storage.
  for (size_t i = base; i < end; ++i) {
    Component* c = targets[i];
    // Tested right before the call, as an earlier hook may have disabled or destroyed this
    // component.
    if (c->IsAlive() && c->isActiveAndEnabled()) fn(c);
  }
  targets.resize(base);
}

// Built from the view of the side being told: self is the receiver, so collider and rigidbody name
// the other side. With the other at velocity (0, -3) and self at (2, 0), relativeVelocity is (-2,
// -3).
Collision2D MakeCollision(Collider2D* self, Rigidbody2D* self_rb, Collider2D* other,
                          Rigidbody2D* other_rb) {
  Collision2D c;
  c.collider = other;
  c.otherCollider = self;
  c.rigidbody = other_rb;
  c.otherRigidbody = self_rb;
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
    b2CollidePolygons(&m, static_cast<b2PolygonShape*>(sa), xa, static_cast<b2PolygonShape*>(sb),
                      xb);
  } else if (sa->GetType() == b2Shape::e_polygon) {
    b2CollidePolygonAndCircle(&m, static_cast<b2PolygonShape*>(sa), xa,
                              static_cast<b2CircleShape*>(sb), xb);
  } else {
    // Box2D only offers polygon against circle in that order, so the shapes trade places and the
    // normal is turned back below.
    swapped = true;
    b2CollidePolygonAndCircle(&m, static_cast<b2PolygonShape*>(sb), xb,
                              static_cast<b2CircleShape*>(sa), xa);
  }
  if (m.pointCount == 0) return;
  b2WorldManifold wm;
  if (!swapped)
    wm.Initialize(&m, xa, sa->m_radius, xb, sb->m_radius);
  else
    wm.Initialize(&m, xb, sb->m_radius, xa, sa->m_radius);
  // wm.normal points from the first shape to the second.
  Vector2 n{wm.normal.x, wm.normal.y};
  if (swapped) n = -n;  // now from a to b
  for (int i = 0; i < m.pointCount; ++i) {
    Vector2 p{wm.points[i].x, wm.points[i].y};
    // Each side gets a normal pointing from the other collider towards itself.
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

PhysicsScene* PhysicsScene::Get() {
  return g_scenes.Get();
}
PhysicsScene* PhysicsScene::Find() {
  return g_scenes.Find();
}

// Enabling a collider again gives it a fresh sequence number, so the one enabled last wins a tie
// in OverlapPoint.
void PhysicsScene::Add(Collider2D* c) {
  auto& rec = colliders_[c];
  rec.self = c;
  rec.is_composite = dynamic_cast<CompositeCollider2D*>(c) != nullptr;
  rec.seq = ++next_seq_;
  attach_dirty_ = true;
}

// Caches each collider's rigidbody and whether a composite takes over its shapes. Step calls this
// without looking at the dirty flag; OverlapPoint calls it only after an Add or Remove has set the
// flag.
void PhysicsScene::RefreshAttachments() const {
  for (auto& [c, rec] : colliders_) {
    rec.rb = c->attachedRigidbody();
    rec.merged = c->used_by_composite && c->composite();
  }
  attach_dirty_ = false;
}

void PhysicsScene::Remove(Collider2D* c) {
  auto it = colliders_.find(c);
  if (it == colliders_.end()) return;
  // Fixtures go before the body: own_body may be the body they sit on, and destroying it first
  // would leave them dangling.
  ClearFixtures(it->second);
  if (it->second.own_body) b2_->DestroyBody(it->second.own_body);
  colliders_.erase(it);
  attach_dirty_ = true;
  // Raised after the record is gone, so a hook that queries the scene no longer finds this
  // collider.
  RaiseExitFor(c);
}

void PhysicsScene::Add(Rigidbody2D* r) {
  // Only an empty record is made here; SyncBodies creates the Box2D body on the next step if the
  // component is simulated.
  bodies_[r];
  attach_dirty_ = true;
}

void PhysicsScene::Remove(Rigidbody2D* r) {
  auto it = bodies_.find(r);
  if (it == bodies_.end()) return;
  if (it->second.body) {
    // These colliders stay registered; if still usable, they get new fixtures on a later step, on
    // another rigidbody's body or a static one of their own.
    for (auto& [c, rec] : colliders_)
      if (rec.body == it->second.body) {
        rec.fixtures.clear();  // go with the body
        rec.local.clear();
        rec.body = nullptr;
      }
    b2_->DestroyBody(it->second.body);
  }
  bodies_.erase(it);
  // Records may still hold r as their rigidbody, so the cached links must be looked up again
  // before a query uses them.
  attach_dirty_ = true;
}

void PhysicsScene::Add(BoxCollider* b) {
  // Boxes draw from the same counter as 2D colliders, which lets PointerTarget compare the two
  // kinds on a tie.
  boxes_[b] = ++next_seq_;
}
void PhysicsScene::Remove(BoxCollider* b) {
  boxes_.erase(b);
}

// Call this while rec.body still exists. The record ends up without a body, so SyncCollider sees a
// difference next time and builds the fixtures again.
void PhysicsScene::ClearFixtures(ColliderRec& rec) {
  if (rec.body)
    for (b2Fixture* f : rec.fixtures) rec.body->DestroyFixture(f);
  rec.fixtures.clear();
  rec.local.clear();
  rec.body = nullptr;
}

// Without a rigidbody only the collider's own state counts; a rigidbody with simulated off takes
// its colliders out of the solver and the point queries alike.
bool PhysicsScene::Usable(const ColliderRec& r) {
  return r.self->isActiveAndEnabled() && (!r.rb || r.rb->simulated);
}

// Which pairs touch: one side must be on a moving (dynamic or kinematic)
// body; triggers touch every body type; solid kinematic bodies touch only
// dynamic ones unless they ask for full kinematic contacts.
bool PhysicsScene::ShouldContact(const ColliderRec& ca, const ColliderRec& cb, bool* trigger) {
  const Collider2D* a = ca.self;
  const Collider2D* b = cb.self;
  Rigidbody2D* ra = ca.rb;
  Rigidbody2D* rb = cb.rb;
  // Colliders of one rigidbody move together and never touch each other.
  if (ra && ra == rb) return false;
  // No rigidbody counts as static, so ra and rb are non-null wherever the kinematic tests below
  // read them.
  auto type = [](Rigidbody2D* r) { return r ? r->body_type : RigidbodyType2D::Static; };
  RigidbodyType2D ta = type(ra), tb = type(rb);
  if (ta == RigidbodyType2D::Static && tb == RigidbodyType2D::Static) return false;
  *trigger = a->is_trigger || b->is_trigger;
  if (*trigger) return true;
  if (ta == RigidbodyType2D::Dynamic || tb == RigidbodyType2D::Dynamic) return true;
  return (ta == RigidbodyType2D::Kinematic && ra->use_full_kinematic_contacts) ||
         (tb == RigidbodyType2D::Kinematic && rb->use_full_kinematic_contacts);
}

// Pushes component state into Box2D ahead of the step. It must run before SyncCollider, which
// needs the bodies to exist and to have their current pose.
void PhysicsScene::SyncBodies() {
  Vector2 g = Physics2D::gravity();
  b2_->SetGravity(b2Vec2(g.x, g.y));
  for (auto& [rb, rec] : bodies_) {
    if (!rb->simulated) {
      // Switching simulation off destroys the body along with its fixtures, so the collider
      // records must drop their pointers to both.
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
      // Holds the last pose passed between transform and body, the reference for spotting a move
      // made elsewhere.
      rec.pose_pos = def.position;
      rec.pose_angle = angle;
    }
    b2Body* body = rec.body;
    if (body->GetType() != type) body->SetType(type);
    // Transforms drive static and kinematic bodies; a dynamic body follows a
    // transform only when something else moved it since the last step.
    bool moved = std::fabs(p.x - rec.pose_pos.x) > 1e-6f ||
                 std::fabs(p.y - rec.pose_pos.y) > 1e-6f ||
                 std::fabs(angle - rec.pose_angle) > 1e-6f;
    if (moved) {
      body->SetTransform(b2Vec2(p.x, p.y), angle);
      rec.pose_pos = b2Vec2(p.x, p.y);
      rec.pose_angle = angle;
    }
    body->SetGravityScale(rb->gravity_scale);
    body->SetFixedRotation(rb->fixed_angle);
    // Velocities live on the component between steps: values set by code enter the solver here,
    // and its results return in WriteBack. Components use degrees and Box2D radians, so 180 goes
    // in as about 3.14.
    if (type != b2_staticBody) {
      body->SetLinearVelocity(b2Vec2(rb->velocity_.x, rb->velocity_.y));
      body->SetAngularVelocity(rb->angular_velocity_ * kDeg2Rad);
    }
  }
}

// Brings one collider's fixtures in line with its current shapes: world shapes are moved into body
// space, filtered and compared with the cached copy, and fixtures are rebuilt only on a
// difference. A merged part keeps none, because its composite emits the part's shapes as its own.
void PhysicsScene::SyncCollider(Collider2D* c, ColliderRec& rec) {
  if (!Usable(rec) || rec.merged) {
    ClearFixtures(rec);
    return;
  }
  Rigidbody2D* rb = rec.rb;
  b2Body* body = nullptr;
  Affine2 to_body;  // world -> body
  if (rb) {
    auto it = bodies_.find(rb);
    if (it == bodies_.end() || !it->second.body) {
      ClearFixtures(rec);
      return;
    }
    body = it->second.body;
    // The collider has gained a rigidbody, so its private static body is no longer needed.
    if (rec.own_body) {
      ClearFixtures(rec);
      b2_->DestroyBody(rec.own_body);
      rec.own_body = nullptr;
    }
    const b2Transform& xf = body->GetTransform();
    // Uses the Box2D pose, which has no scale, so the transform's scale stays in the shape. For a
    // body at x = 5 with angle 0, world x = 8 becomes local x = 3.
    Affine2 pose{xf.q.c, xf.q.s, -xf.q.s, xf.q.c, xf.p.x, xf.p.y};
    pose.Inverse(&to_body);
  } else {
    if (!rec.own_body) {
      // Fixtures still held at this point sit on the body of a rigidbody the collider no longer
      // has.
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
  // Filtered before the comparison, because rec.local holds only shapes that passed this test.
  std::erase_if(scratch_, [](const ColliderShape& s) { return !UsableForBox2D(s); });
  bool same =
      rec.body == body && rec.trigger == c->is_trigger && rec.local.size() == scratch_.size();
  for (size_t i = 0; same && i < scratch_.size(); ++i)
    same = rec.local[i].Near(scratch_[i], kShapeEps);
  // Keeping the fixtures also keeps Box2D's contacts and their stored impulses, which resting
  // bodies need to stay steady.
  if (same) return;
  ClearFixtures(rec);
  rec.body = body;
  rec.trigger = c->is_trigger;
  for (auto& s : scratch_) {
    b2FixtureDef fd;
    fd.isSensor = c->is_trigger;
    fd.density = 1;
    fd.friction = 0.4f;
    // FindContacts gets from a fixture back to its collider through this address, so the record
    // must not move in memory while its fixtures exist.
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&rec);
    b2PolygonShape poly;
    b2CircleShape circle;
    if (s.kind == ColliderShape::Kind::Circle) {
      circle.m_p.Set(s.center.x, s.center.y);
      circle.m_radius = s.radius;
      fd.shape = &circle;
    } else {
      b2Vec2 pts[ColliderShape::kMaxPoints];
      for (int i = 0; i < s.count; ++i) pts[i].Set(s.points[i].x, s.points[i].y);
      // Set builds a convex hull, so either winding works, including one reversed by a mirroring
      // scale.
      poly.Set(pts, s.count);
      fd.shape = &poly;
    }
    // CreateFixture clones the shape, so poly and circle may go out of scope afterwards.
    rec.fixtures.push_back(body->CreateFixture(&fd));
  }
  rec.local = scratch_;
}

// Returns solver results to the components. Velocities are copied for each moving body, the
// transform only where the pose changed.
void PhysicsScene::WriteBack() {
  for (auto& [rb, rec] : bodies_) {
    if (!rec.body || rec.body->GetType() == b2_staticBody) continue;
    b2Vec2 v = rec.body->GetLinearVelocity();
    rb->velocity_ = {v.x, v.y};
    rb->angular_velocity_ = rec.body->GetAngularVelocity() * kRad2Deg;
    // The step cannot move a kinematic body without velocity, so its transform is left alone.
    if (rec.body->GetType() == b2_kinematicBody && v.x == 0 && v.y == 0 &&
        rec.body->GetAngularVelocity() == 0)
      continue;
    b2Vec2 p = rec.body->GetPosition();
    float angle = rec.body->GetAngle();
    // An exact compare is enough: a sleeping body keeps the very same values.
    if (p.x == rec.pose_pos.x && p.y == rec.pose_pos.y && angle == rec.pose_angle) continue;
    Transform* t = rb->transform();
    Vector3 cur = t->position();
    // The solver knows only x and y, so the object's depth is kept.
    t->SetPosition({p.x, p.y, cur.z});
    Vector3 e = t->eulerAngles();
    if (std::fabs(angle - rec.pose_angle) > 1e-7f) t->SetEulerAngles({e.x, e.y, angle * kRad2Deg});
    // Remembered so that SyncBodies does not take the solver's own motion for a move from outside.
    rec.pose_pos = p;
    rec.pose_angle = angle;
  }
}

// For each fixture on a moving body, the broad phase proposes neighbours by bounding box,
// ShouldContact applies the type rules and b2TestOverlap decides on the real shapes. Static bodies
// do not search, since two of them never form a contact.
void PhysicsScene::FindContacts(ContactList* out) {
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
      // Circles and polygons have a single child, index 0. Broad-phase boxes are fattened, so a
      // hit may still be a near miss.
      b2_->QueryAABB(&query, fa->GetAABB(0));
      for (b2Fixture* fb : query.found) {
        auto* orec = reinterpret_cast<ColliderRec*>(fb->GetUserData().pointer);
        Collider2D* other = orec->self;
        // A collider can own several fixtures and a body several colliders; neither makes contact
        // with itself.
        if (other == c || fb->GetBody() == fa->GetBody()) continue;
        int ia = c->GetInstanceID(), ib = other->GetInstanceID();
        // Two moving colliders: the pair is handled from the lower id only.
        if (fb->GetBody()->GetType() != b2_staticBody && ib < ia) continue;
        bool trigger = false;
        if (!ShouldContact(rec, *orec, &trigger)) continue;
        // This test counts the thin skin Box2D keeps around polygons, so boxes resting a hair
        // apart still touch.
        if (!b2TestOverlap(fa->GetShape(), 0, fb->GetShape(), 0, fa->GetBody()->GetTransform(),
                           fb->GetBody()->GetTransform()))
          continue;
        // The lower id becomes a whichever side did the search, so a pair has the same key in each
        // step.
        bool c_first = ia < ib;
        const ColliderRec& ra = c_first ? rec : *orec;
        const ColliderRec& rb = c_first ? *orec : rec;
        Contact ct;
        ct.a = ra.self;
        ct.b = rb.self;
        ct.rb_a = ra.rb;
        ct.rb_b = rb.rb;
        ct.trigger = trigger;
        if (!trigger) {
          ct.data_a = MakeCollision(ra.self, ra.rb, rb.self, rb.rb);
          ct.data_b = MakeCollision(rb.self, rb.rb, ra.self, ra.rb);
          // Fixtures are passed in a, b order so that the normals fit data_a and data_b.
          ManifoldPoints(c_first ? fa : fb, c_first ? fb : fa, &ct.data_a.contacts,
                         &ct.data_b.contacts);
        }
        out->emplace_back(c_first ? Key{ia, ib} : Key{ib, ia}, std::move(ct));
      }
    }
  }
  // One entry per pair; the points of several fixture pairs are merged.
  std::sort(out->begin(), out->end(),
            [](const auto& x, const auto& y) { return x.first < y.first; });
  // Compacts in place: w is the next free slot and w - 1 the last pair kept. Keys (1,2), (1,2),
  // (1,5) leave two entries, the first with the points of both.
  size_t w = 0;
  for (size_t i = 0; i < out->size(); ++i) {
    if (w > 0 && (*out)[w - 1].first == (*out)[i].first) {
      auto& into = (*out)[w - 1].second;
      auto& from = (*out)[i].second;
      for (auto& p : from.data_a.contacts) into.data_a.contacts.push_back(p);
      for (auto& p : from.data_b.contacts) into.data_b.contacts.push_back(p);
      continue;
    }
    if (w != i) (*out)[w] = std::move((*out)[i]);
    ++w;
  }
  out->resize(w);
}

// Compares the previous contacts with the new ones and runs the hooks. Old (1,2), (1,3) and new
// (1,3), (2,4) give exit (1,2), stay (1,3), enter (2,4), in that order.
void PhysicsScene::Deliver(ContactList& next) {
  enum class Kind { Enter, Stay, Exit };
  struct Ev {
    Kind kind;
    Contact* c;
  };
  // The old list must outlive the event loop, as exit events point into it. The new one is
  // installed before any hook runs, so IsTouching answers for this step inside a hook.
  ContactList old = std::move(contacts_);
  contacts_ = std::move(next);
  std::vector<Ev> events;
  events.reserve(old.size() + contacts_.size());
  // Both lists are sorted: walk them together. Exits come first.
  for (size_t i = 0, j = 0; i < old.size(); ++i) {
    while (j < contacts_.size() && contacts_[j].first < old[i].first) ++j;
    // A pair whose trigger flag changed counts as ended and begun anew: it gets the exit hook of
    // the old kind and the enter hook of the new one.
    bool kept = j < contacts_.size() && contacts_[j].first == old[i].first &&
                contacts_[j].second.trigger == old[i].second.trigger;
    if (!kept) events.push_back({Kind::Exit, &old[i].second});
  }
  for (size_t j = 0, i = 0; j < contacts_.size(); ++j) {
    while (i < old.size() && old[i].first < contacts_[j].first) ++i;
    bool existed = i < old.size() && old[i].first == contacts_[j].first &&
                   old[i].second.trigger == contacts_[j].second.trigger;
    events.push_back({existed ? Kind::Stay : Kind::Enter, &contacts_[j].second});
  }
  // Hooks may end contacts (a collider disabled or destroyed): those are
  // marked, skipped from then on, and dropped after the delivery.
  delivering_ = true;
  for (Ev& ev : events) {
    for (int side = 0; side < 2; ++side) {
      // RaiseExitFor has already raised the exit for a marked pair, so no enter or stay may follow
      // it.
      if (ev.c->ended && ev.kind != Kind::Exit) break;
      Collider2D* self = side == 0 ? ev.c->a.get() : ev.c->b.get();
      Collider2D* other = side == 0 ? ev.c->b.get() : ev.c->a.get();
      if (!self || !other) continue;
      const Collision2D& data = side == 0 ? ev.c->data_a : ev.c->data_b;
      Rigidbody2D* rb = side == 0 ? ev.c->rb_a : ev.c->rb_b;
      SceneObject* also = rb && rb->IsAlive() ? rb->gameObject() : nullptr;
      if (ev.c->trigger) {
        Broadcast(self->gameObject(), also, [&](Component* comp) {
          // Tested for each component, as the hook before may have destroyed the other collider.
          if (!other->IsAlive()) return;
          if (ev.kind == Kind::Enter)
            comp->OnTriggerEnter2D(other);
          else if (ev.kind == Kind::Stay)
            comp->OnTriggerStay2D(other);
          else
            comp->OnTriggerExit2D(other);
        });
      } else {
        Broadcast(self->gameObject(), also, [&](Component* comp) {
          if (ev.kind == Kind::Enter)
            comp->OnCollisionEnter2D(data);
          else if (ev.kind == Kind::Stay)
            comp->OnCollisionStay2D(data);
          else
            comp->OnCollisionExit2D(data);
        });
      }
    }
  }
  delivering_ = false;
  std::erase_if(contacts_, [](const auto& kv) { return kv.second.ended; });
}

// A collider leaving the simulation ends its contacts at once; the other
// side hears of it while the leaving collider is still valid.
void PhysicsScene::RaiseExitFor(const Collider2D* c) {
  const int id = c->GetInstanceID();
  // Contacts are copied out before any hook runs, because a hook may disable more colliders and
  // change contacts_ again.
  std::vector<std::pair<Key, Contact>> ended;
  for (auto it = contacts_.begin(); it != contacts_.end();) {
    bool involved = !it->second.ended && (it->first.first == id || it->first.second == id);
    if (!involved) {
      ++it;
      continue;
    }
    ended.push_back(*it);
    // Deliver holds pointers into contacts_ while it runs, and erasing would shift the elements
    // under them, so entries are only marked.
    if (delivering_) {
      it->second.ended = true;
      ++it;
    } else {
      it = contacts_.erase(it);
    }
  }
  Collider2D* self_ptr = const_cast<Collider2D*>(c);
  for (auto& [key, ct] : ended) {
    bool c_is_a = key.first == id;
    Collider2D* other = c_is_a ? ct.b.get() : ct.a.get();
    if (!other || !other->IsAlive()) continue;
    Rigidbody2D* rb = other->attachedRigidbody();
    SceneObject* also = rb ? rb->gameObject() : nullptr;
    // The listener is the side that stays: when c is a, that is b, which takes data_b.
    const Collision2D& data = c_is_a ? ct.data_b : ct.data_a;
    const bool trigger = ct.trigger;  // a copy: clang before 16 cannot capture a structured binding
    Broadcast(other->gameObject(), also, [&](Component* comp) {
      if (trigger)
        comp->OnTriggerExit2D(self_ptr);
      else
        comp->OnCollisionExit2D(data);
    });
  }
}

// The order matters: attachments choose the body for each collider, bodies must exist before
// fixtures go onto them, and contacts are searched at the poses the solver has produced.
void PhysicsScene::Step() {
  RefreshAttachments();
  SyncBodies();
  for (auto& [c, rec] : colliders_) SyncCollider(c, rec);
  float dt = Time::deltaTime();
  // The previous contacts stay in place on this path, so IsTouching keeps giving the last answer.
  if (dt <= 0) return;  // a stopped clock runs no simulation and raises no hooks
  // Eight velocity and three position iterations.
  b2_->Step(dt, 8, 3);
  WriteBack();
  ContactList next;
  next.reserve(contacts_.size() + 16);
  FindContacts(&next);
  Deliver(next);
}

// A binary search, so contacts_ must stay sorted by key. Ids are ordered as in FindContacts, which
// makes the argument order irrelevant. Contacts of a merged part are stored under its composite,
// so a lookup for the part itself does not find them.
bool PhysicsScene::IsTouching(const Collider2D* a, const Collider2D* b) const {
  if (!a || !b) return false;
  int ia = a->GetInstanceID(), ib = b->GetInstanceID();
  Key key = ia < ib ? Key{ia, ib} : Key{ib, ia};
  auto it = std::lower_bound(contacts_.begin(), contacts_.end(), key,
                             [](const auto& kv, const Key& k) { return kv.first < k; });
  return it != contacts_.end() && it->first == key && !it->second.ended;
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

// Scans the registered colliders and tests their current geometry, so an object moved since the
// last step is hit at its new place.
Collider2D* PhysicsScene::OverlapPoint(Vector2 p, int mask) const {
  if (attach_dirty_) RefreshAttachments();
  Collider2D* best = nullptr;
  float best_z = std::numeric_limits<float>::infinity();
  uint64_t best_seq = 0;
  for (auto& [c, rec] : colliders_) {
    if (rec.is_composite || !Usable(rec)) continue;  // composites through their parts
    Collider2D* r = rec.merged ? Reported(c) : c;
    const ColliderRec* rr = &rec;
    // The part supplies the geometry, but the composite supplies layer, trigger flag, depth and
    // sequence number, so it must itself be registered and usable.
    if (r != c) {
      auto it = colliders_.find(r);
      if (it == colliders_.end() || !Usable(it->second)) continue;
      rr = &it->second;
    }
    // Layer 5 needs bit 5: a mask of 32 shifted right by 5 gives 1 and passes. The & 31 keeps the
    // shift within the width of an int.
    if (!((mask >> (r->gameObject()->layer & 31)) & 1)) continue;
    if (r->is_trigger && !Physics2D::queriesHitTriggers) continue;
    if (!c->ContainsWorldPoint(p)) continue;
    float z = r->transform()->position().z;
    uint64_t seq = rr->seq;
    // The smaller z wins, and on equal z the higher sequence number: two hits at z = 1 with
    // numbers 4 and 9 give the second.
    if (!best || z < best_z || (z == best_z && seq > best_seq)) {
      best = r;
      best_z = z;
      best_seq = seq;
    }
  }
  return best;
}

// Takes the winner among the 2D colliders and lets the boxes compete under the same rule. A box
// enters with the z of the face RayHit finds, a 2D collider with its transform's z.
Component* PhysicsScene::PointerTarget(Vector2 p, int mask) const {
  Component* best = OverlapPoint(p, mask);
  float best_z = best ? best->transform()->position().z : std::numeric_limits<float>::infinity();
  uint64_t best_seq = 0;
  // The cast and the unchecked find hold because OverlapPoint returns only colliders that have a
  // record in colliders_.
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
