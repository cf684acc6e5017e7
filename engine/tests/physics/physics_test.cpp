/*
 * Builds small 2D scenes, advances them frame by frame, and checks the contact hooks raised, the
 * point queries and the shapes that colliders take from their transforms. Many tests get their
 * objects from one helper, which attaches a recording component; the simulation calls that
 * recorder's hooks during a step, and the test then compares the recorded strings. Order matters:
 * transforms are set first, the step follows, and the log is read last. Gravity, time scale and
 * the sprite provider are static state, so a test that changes one sets it again before it ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/composite_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/testing/test_world.h"

using namespace engine;

namespace {

// Writes every contact hook it receives as "kind:other".
class ContactLog : public Component {
 public:
  std::vector<std::string> events;
  // Optional callback run inside the enter hook, after the event is logged, so a test can change
  // the scene in the middle of dispatch.
  std::function<void()> on_enter;
  void OnTriggerEnter2D(Collider2D* o) override {
    Add("trigger_enter", o);
    if (on_enter) on_enter();
  }
  void OnTriggerStay2D(Collider2D* o) override { Add("trigger_stay", o); }
  void OnTriggerExit2D(Collider2D* o) override { Add("trigger_exit", o); }
  void OnCollisionEnter2D(const Collision2D& c) override {
    Add("collision_enter", c.collider);
    // Holds the count from the latest enter only; stay and exit leave it alone.
    contacts = c.contacts.size();
  }
  void OnCollisionStay2D(const Collision2D& c) override { Add("collision_stay", c.collider); }
  void OnCollisionExit2D(const Collision2D& c) override { Add("collision_exit", c.collider); }
  int Count(const std::string& kind) const {
    int n = 0;
    // rfind from position 0 can only match at the start, so this is a prefix test. The colon ends
    // the kind, which stops a shorter kind from matching a longer one. The bool adds 0 or 1.
    for (auto& e : events) n += e.rfind(kind + ":", 0) == 0;
    return n;
  }
  size_t contacts = 0;

 private:
  void Add(const char* kind, Collider2D* o) {
    // The name is copied into the string now, so the entry stays readable after the other object
    // is destroyed.
    events.push_back(std::string(kind) + ":" + o->name());
  }
};

// Handles to one object built by Make, not owned here. rb is null when the type is kNone, and the
// pointers must not be used once obj is destroyed.
struct Body {
  SceneObject* obj;
  BoxCollider2D* box;
  Rigidbody2D* rb;
  ContactLog* log;
};

class PhysicsTest : public engine::testing::EngineTest {
 protected:
  // A unit box at (x, y); body type none means a collider without rigidbody.
  Body Make(const std::string& name, Vector2 pos, int type, bool trigger = false) {
    SceneObject* o = SceneObject::Create(name);
    o->transform()->SetPosition(pos);
    Rigidbody2D* rb = nullptr;
    // A negative type leaves rb null. Other values are cast straight to the enum, so the constants
    // below must keep the enum's numbering.
    if (type >= 0) {
      rb = o->AddComponent<Rigidbody2D>();
      rb->body_type = static_cast<RigidbodyType2D>(type);
    }
    auto* box = o->AddComponent<BoxCollider2D>();
    box->is_trigger = trigger;
    return {o, box, rb, o->AddComponent<ContactLog>()};
  }
  static constexpr int kNone = -1;
  static constexpr int kDynamic = 0;
  static constexpr int kKinematic = 1;
  static constexpr int kStatic = 2;
};

TEST_F(PhysicsTest, KinematicTriggerEntersStaysAndExitsAfterTheStep) {
  Body a = Make("a", {-3, 0}, kKinematic, true);
  Body b = Make("b", {0, 0}, kKinematic);
  Step(2);
  EXPECT_TRUE(a.log->events.empty());
  // a now spans x from -1 to 0 and b from -0.5 to 0.5, an overlap of 0.5. Before this, the facing
  // edges were 2 apart.
  a.obj->transform()->SetPosition({-0.5f, 0});
  Step();
  EXPECT_EQ(a.log->events, std::vector<std::string>{"trigger_enter:b"});
  EXPECT_EQ(b.log->events, std::vector<std::string>{"trigger_enter:a"});
  EXPECT_TRUE(Physics2D::IsTouching(a.box, b.box));
  EXPECT_TRUE(b.box->IsTouching(a.box));
  // Stay is raised once for each step after the one that raised enter, so two more steps give
  // exactly two.
  Step(2);
  EXPECT_EQ(a.log->Count("trigger_stay"), 2);
  a.obj->transform()->SetPosition({-3, 0});
  Step();
  EXPECT_EQ(a.log->events.back(), "trigger_exit:b");
  EXPECT_EQ(b.log->events.back(), "trigger_exit:a");
  EXPECT_FALSE(Physics2D::IsTouching(a.box, b.box));
  EXPECT_EQ(a.obj->transform()->position(), Vector3(-3, 0, 0));  // the transform drives it
}

// One row of the contact table. Types use Make's numbers, with -1 for no rigidbody; trigger and
// full_kinematic apply to a alone, and b is a solid collider throughout.
struct PairCase {
  const char* name;
  int type_a, type_b;
  bool trigger, full_kinematic;
  const char* expect_a;  // first hook on a, or "" for none
};

class ContactRules : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(ContactRules, PairTouchesOnlyWhenTheBodyTypesAllowIt) {
  const PairCase& pc = GetParam();
  // The boxes start overlapped by 0.5 x 0.75, so without gravity a dynamic body's contact comes
  // from that placement and not from falling.
  Physics2D::SetGravity({0, 0});
  Body a = Make("a", {0, 0}, pc.type_a, pc.trigger);
  Body b = Make("b", {0.5f, 0.25f}, pc.type_b);
  if (a.rb) a.rb->use_full_kinematic_contacts = pc.full_kinematic;
  Step();
  // An empty string starts with its terminating zero, which selects the branch that expects no
  // contact.
  if (*pc.expect_a) {
    ASSERT_FALSE(a.log->events.empty());
    EXPECT_EQ(a.log->events.front(), std::string(pc.expect_a) + ":b");
    EXPECT_TRUE(Physics2D::IsTouching(a.box, b.box));
  } else {
    // The streamed front() is evaluated only if the expectation fails, and then the list has an
    // element.
    EXPECT_TRUE(a.log->events.empty()) << a.log->events.front();
    EXPECT_FALSE(Physics2D::IsTouching(a.box, b.box));
  }
  Physics2D::Reset();
}

// A kinematic body meets another kinematic body or a static collider only through the
// full-contacts flag or, as the static row shows, a trigger. Two static sides stay silent even
// with a trigger, while a dynamic body needs neither. The row names become test names, so they
// must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Pairs, ContactRules,
    ::testing::Values(PairCase{"KinematicKinematic", 1, 1, false, false, ""},
                      PairCase{"KinematicKinematicFull", 1, 1, false, true, "collision_enter"},
                      PairCase{"KinematicStaticFull", 1, -1, false, true, "collision_enter"},
                      PairCase{"KinematicStatic", 1, -1, false, false, ""},
                      PairCase{"KinematicTriggerStatic", 1, -1, true, false, "trigger_enter"},
                      PairCase{"StaticTriggerStatic", -1, -1, true, false, ""},
                      PairCase{"StaticBodyTriggerStatic", 2, -1, true, false, ""},
                      PairCase{"DynamicStatic", 0, -1, false, false, "collision_enter"},
                      PairCase{"DynamicKinematic", 0, 1, false, false, "collision_enter"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, CollidersOnOneRigidbodyNeverTouchEachOther) {
  Body a = Make("a", {0, 0}, kKinematic, true);
  // The child gets no rigidbody of its own, so its box belongs to the parent's body and raises no
  // hook against the parent's trigger.
  SceneObject* child = SceneObject::Create("child", a.obj->transform());
  child->AddComponent<BoxCollider2D>();
  Step(2);
  EXPECT_TRUE(a.log->events.empty());
}

TEST_F(PhysicsTest, DynamicBodyFallsAndRestsOnStaticGround) {
  Body ground = Make("ground", {0, -2}, kNone);
  ground.box->size = {10, 1};
  Body ball = Make("ball", {0, 0}, kDynamic);
  StepSeconds(2);
  float y = ball.obj->transform()->position().y;
  EXPECT_NEAR(y, -1.0f, 0.05f);  // resting on the ground's top at -1.5
  // One enter and no exit mean the contact held while the ball rested, with no bounce breaking it.
  // The ball's half height of 0.5 above the ground's top gives the expected centre at -1.
  EXPECT_EQ(ball.log->Count("collision_enter"), 1);
  EXPECT_GT(ball.log->contacts, 0u);
  EXPECT_EQ(ground.log->Count("collision_enter"), 1);
  EXPECT_EQ(ball.log->Count("collision_exit"), 0);
}

TEST_F(PhysicsTest, DisablingOrDestroyingAColliderRaisesExitOnTheOther) {
  Body a = Make("a", {0, 0}, kKinematic, true);
  Body b = Make("b", {0.2f, 0}, kNone);
  Body c = Make("c", {-0.2f, 0}, kNone);
  Step();
  ASSERT_EQ(a.log->Count("trigger_enter"), 2);
  // Disabling raises the exit inside this call, as the next line checks before any step. The exit
  // for the destroyed object is checked after a step.
  b.box->SetEnabled(false);
  EXPECT_EQ(a.log->events.back(), "trigger_exit:b");
  Destroy(c.obj);
  Step();
  EXPECT_EQ(a.log->Count("trigger_exit"), 2);
  EXPECT_FALSE(Physics2D::IsTouching(a.box, b.box));
  // One more step shows that an ended pair does not raise its exit again.
  Step();
  EXPECT_EQ(a.log->Count("trigger_exit"), 2);
}

TEST_F(PhysicsTest, DestroyingTheOtherObjectInsideAHookIsSafe) {
  Body a = Make("a", {0, 0}, kKinematic, true);
  Body b = Make("b", {0.2f, 0}, kNone);
  // b disappears while the hook that reports it is still running, so none of b's pointers may be
  // used afterwards. The pair must still close with a single exit on a.
  a.log->on_enter = [&] { DestroyImmediate(b.obj); };
  Step(3);
  EXPECT_EQ(a.log->Count("trigger_enter"), 1);
  EXPECT_EQ(a.log->Count("trigger_exit"), 1);
}

TEST_F(PhysicsTest, StoppedClockRunsNoSimulation) {
  Body ball = Make("ball", {0, 0}, kDynamic);
  Time::SetTimeScale(0);
  Step(10);
  EXPECT_EQ(ball.obj->transform()->position(), Vector3(0, 0, 0));
  // Restores the static clock scale, and shows that the same body falls once time runs again.
  Time::SetTimeScale(1);
  Step(10);
  EXPECT_LT(ball.obj->transform()->position().y, 0);
}

TEST_F(PhysicsTest, CompositeBoundsAreTheUnionOfItsPartsAtOnce) {
  SceneObject* group = SceneObject::Create("group");
  group->transform()->SetPosition({1, 1});
  // With the group at (1, 1), the parts' centres land at (0, 1) and (3, 2). As unit boxes they
  // cover x from -0.5 to 3.5 and y from 0.5 to 2.5 together.
  for (Vector2 p : {Vector2{-1, 0}, Vector2{2, 1}}) {
    SceneObject* child = SceneObject::Create("part", group->transform());
    child->transform()->SetLocalPosition(p);
    child->AddComponent<BoxCollider2D>()->used_by_composite = true;
  }
  auto* comp = group->AddComponent<CompositeCollider2D>();
  // Nothing here added a rigidbody: adding the composite brought it. It is made kinematic below so
  // that gravity does not move the group during the step.
  Rigidbody2D* rb = group->GetComponent<Rigidbody2D>();
  ASSERT_NE(rb, nullptr);
  rb->body_type = RigidbodyType2D::Kinematic;
  EXPECT_EQ(comp->Parts().size(), 2u);
  // Read before any step, so the bounds cannot depend on the simulation having run.
  Bounds b = comp->bounds();
  EXPECT_FLOAT_EQ(b.min().x, -0.5f);
  EXPECT_FLOAT_EQ(b.min().y, 0.5f);
  EXPECT_FLOAT_EQ(b.max().x, 3.5f);
  EXPECT_FLOAT_EQ(b.max().y, 2.5f);
  // Hits on a part report the composite; the gap between the parts is empty.
  EXPECT_EQ(Physics2D::OverlapPoint({0, 1}), comp);
  // This point is inside the union bounds but between the parts, whose facing edges are at x = 0.5
  // and x = 2.5.
  EXPECT_EQ(Physics2D::OverlapPoint({1.2f, 1}), nullptr);
  // Contacts are the composite's.
  Body probe = Make("probe", {3, 2}, kNone, true);
  Step();
  EXPECT_EQ(probe.log->events, std::vector<std::string>{"trigger_enter:group"});
}

TEST_F(PhysicsTest, OverlapPointHonoursLayerMaskThenNearestThenNewest) {
  auto make = [&](const char* name, float z, int layer) {
    SceneObject* o = SceneObject::Create(name);
    o->transform()->SetPosition({0, 0, z});
    o->layer = layer;
    return o->AddComponent<BoxCollider2D>();
  };
  auto* far = make("far", 5, 0);
  auto* near8 = make("near8", -1, 8);
  auto* ignored = make("ignored", -9, Physics2D::kIgnoreRaycastLayer);
  // A lower z is nearer. The default mask leaves out the ignore layer, so the box at z = -9 is
  // skipped and -1 beats 5.
  EXPECT_EQ(Physics2D::OverlapPoint({0.1f, 0.1f}), near8);
  EXPECT_EQ(Physics2D::OverlapPoint({0.1f, 0.1f}, 1 << 0), far);
  EXPECT_EQ(Physics2D::OverlapPoint({0.1f, 0.1f}, 1 << 3), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({0.1f, 0.1f}, Physics2D::kAllLayers), ignored);
  EXPECT_EQ(Physics2D::OverlapPoint({0.6f, 0.1f}), nullptr);
  auto* twin = make("twin", -1, 8);  // same z: the newest wins
  EXPECT_EQ(Physics2D::OverlapPoint({0.1f, 0.1f}), twin);
  near8->SetEnabled(false);
  near8->SetEnabled(true);  // re-enabled: newest again
  EXPECT_EQ(Physics2D::OverlapPoint({0.1f, 0.1f}), near8);
}

TEST_F(PhysicsTest, ShapesFollowTheTransform) {
  SceneObject* o = SceneObject::Create("o");
  o->transform()->SetPosition({2, 0});
  o->transform()->SetEulerAngles({0, 0, 45});
  o->transform()->SetLocalScale({2, 1, 1});
  auto* box = o->AddComponent<BoxCollider2D>();
  // The offset (0.6, 0.6) lies about 0.85 along the long axis, within its half length of 1. The
  // mirrored point below lies as far along the short axis, beyond its half width of 0.5.
  EXPECT_TRUE(box->OverlapPoint({2.6f, 0.6f}));  // along the turned long side
  EXPECT_FALSE(box->OverlapPoint({2.6f, -0.6f}));
  auto* circle = SceneObject::Create("c")->AddComponent<CircleCollider2D>();
  circle->transform()->SetLocalScale({1, 3, 1});
  EXPECT_TRUE(circle->OverlapPoint({1.4f, 0}));  // radius 0.5 x the larger scale
  EXPECT_FALSE(circle->OverlapPoint({1.6f, 0}));
  // A concave L: the notch is empty.
  auto* poly = SceneObject::Create("p")->AddComponent<PolygonCollider2D>();
  poly->transform()->SetPosition({-10, 0});
  // Points are local. World (-8.5, 1.5) is local (1.5, 1.5), in the notch, and (-9.5, 1.5) is
  // local (0.5, 1.5), in the upright.
  poly->points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  EXPECT_TRUE(poly->OverlapPoint({-9.5f, 1.5f}));
  EXPECT_FALSE(poly->OverlapPoint({-8.5f, 1.5f}));
  Body probe = Make("probe", {-8.5f, 1.5f}, kKinematic, true);
  // Small enough to fit in the notch with 0.3 to spare on both inner sides, so a contact here
  // would mean the shape was treated as its bounding box.
  probe.box->size = {0.4f, 0.4f};
  Step();
  EXPECT_TRUE(probe.log->events.empty());
  probe.obj->transform()->SetPosition({-9.5f, 1.5f});
  Step();
  EXPECT_EQ(probe.log->events, std::vector<std::string>{"trigger_enter:p"});
}

TEST_F(PhysicsTest, ZeroSizedCollidersNeverTouchOrHit) {
  Body a = Make("a", {0, 0}, kKinematic, true);
  a.box->size = {0, 0};
  Make("b", {0, 0}, kNone);
  Step(2);
  EXPECT_TRUE(a.log->events.empty());
  // The unit box b lies at the same point and may be returned, so the check only rules out a.
  EXPECT_NE(Physics2D::OverlapPoint({0, 0}), a.box);
  EXPECT_FALSE(a.box->HasArea());
}

TEST_F(PhysicsTest, SpriteProviderSizesCollidersAddedWithoutASize) {
  // Returning false leaves the collider at its default size, which the plain object relies on
  // below.
  Collider2D::SetSpriteRectProvider([](const SceneObject& o, Rect* r) {
    if (o.name() != "sprite") return false;
    *r = Rect(-1, -0.5f, 3, 1);
    return true;
  });
  auto* box = SceneObject::Create("sprite")->AddComponent<BoxCollider2D>();
  // The rect runs from x = -1 to 2 and y = -0.5 to 0.5, so its centre, and thus the offset, is
  // (0.5, 0).
  EXPECT_EQ(box->size, Vector2(3, 1));
  EXPECT_EQ(box->offset, Vector2(0.5f, 0));
  auto* poly = SceneObject::Create("sprite")->AddComponent<PolygonCollider2D>();
  EXPECT_EQ(poly->points.size(), 4u);
  EXPECT_TRUE(poly->OverlapPoint({1.9f, 0.4f}));
  auto* plain = SceneObject::Create("plain")->AddComponent<BoxCollider2D>();
  EXPECT_EQ(plain->size, Vector2(1, 1));
  // The provider is static and would otherwise size colliders in later tests.
  Collider2D::SetSpriteRectProvider(nullptr);
}

TEST_F(PhysicsTest, BoxColliderIsHitOnItsNearFace) {
  SceneObject* cell = SceneObject::Create("cell");
  cell->transform()->SetPosition({0, 0, 0});
  auto* box3 = cell->AddComponent<BoxCollider>();
  box3->size = {1, 1, 4};  // near face at z = -2
  SceneObject* flat = SceneObject::Create("flat");
  flat->transform()->SetPosition({0, 0, -1});
  auto* box2 = flat->AddComponent<BoxCollider2D>();
  // The cell's centre stays at z = 0, behind the flat box at -1, so comparing positions would pick
  // box2 both times. Only the near face, at half the depth in front of the centre, explains the
  // change.
  EXPECT_EQ(Physics2D::PointerTarget({0.2f, 0.2f}), box3);
  box3->size = {1, 1, 1};  // near face at z = -0.5, behind the flat one
  EXPECT_EQ(Physics2D::PointerTarget({0.2f, 0.2f}), box2);
  EXPECT_EQ(Physics2D::PointerTarget({3, 3}), nullptr);
}

}  // namespace
