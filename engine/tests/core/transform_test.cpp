/*
 * Checks how local position, rotation and scale combine through parents into a world pose, and
 * what reparenting and sibling moves do to them. The values are small enough to work each expected
 * result out by hand. Poses are compared with a tolerance, as rotation leaves small rounding
 * errors.
 */
#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/testing/test_world.h"

using namespace engine;

namespace {

class TransformTest : public engine::testing::EngineTest {};

void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(TransformTest, WorldPoseComposesThroughParents) {
  auto* p = SceneObject::Create("p");
  p->transform()->SetLocalPosition({10, 0, 0});
  p->transform()->SetLocalEulerAngles({0, 0, 90});
  p->transform()->SetLocalScale({2, 2, 1});
  auto* c = SceneObject::Create("c", p->transform());
  c->transform()->SetLocalPosition({1, 0, 0});
  // Scale, then rotation, then translation: (1, 0, 0) becomes (2, 0, 0), turned by 90 degrees (0,
  // 2, 0), and moved by the parent (10, 2, 0).
  ExpectNear(c->transform()->position(), {10, 2, 0});
  ExpectNear(c->transform()->lossyScale(), {2, 2, 1});
  ExpectNear(p->transform()->InverseTransformPoint({10, 2, 0}), {1, 0, 0});
  EXPECT_NEAR(c->transform()->eulerAngles().z, 90, 1e-3f);
  c->transform()->SetPosition({10, 4, 0});
  // The same steps undone: (10, 4, 0) less the parent's position is (0, 4, 0), turned back (4, 0,
  // 0), and halved (2, 0, 0).
  ExpectNear(c->transform()->localPosition(), {2, 0, 0});
}

TEST_F(TransformTest, ReparentKeepsWorldPoseUnlessAskedNot) {
  auto* a = SceneObject::Create("a");
  a->transform()->SetLocalPosition({5, 5, 0});
  a->transform()->SetLocalScale({2, 2, 1});
  auto* b = SceneObject::Create("b");
  b->transform()->SetLocalPosition({7, 9, 1});
  b->transform()->SetParent(a->transform());
  ExpectNear(b->transform()->position(), {7, 9, 1});
  // x is (7 - 5) / 2 = 1 and y is (9 - 5) / 2 = 2; the local scale halves to cancel the parent's
  // 2.
  ExpectNear(b->transform()->localPosition(), {1, 2, 1});
  ExpectNear(b->transform()->localScale(), {0.5f, 0.5f, 1});
  b->transform()->SetParent(nullptr, false);
  // With false the local values stay and the world pose changes. Without a parent the two are the
  // same, and the object joins the end of the root list.
  ExpectNear(b->transform()->position(), {1, 2, 1});
  EXPECT_EQ(world().RootObjects(0).back(), b);
}

TEST_F(TransformTest, CannotParentUnderOwnChild) {
  auto* a = SceneObject::Create("a");
  auto* b = SceneObject::Create("b", a->transform());
  a->transform()->SetParent(b->transform());
  // The refused call leaves the old parent in place, so no cycle forms.
  EXPECT_EQ(a->transform()->parent(), nullptr);
  EXPECT_TRUE(logs().Contains("own child"));
}

TEST_F(TransformTest, SiblingOrder) {
  auto* p = SceneObject::Create("p");
  auto* x = SceneObject::Create("x", p->transform());
  auto* y = SceneObject::Create("y", p->transform());
  EXPECT_EQ(y->transform()->GetSiblingIndex(), 1);
  y->transform()->SetAsFirstSibling();
  EXPECT_EQ(p->transform()->GetChild(0), y->transform());
  EXPECT_EQ(x->transform()->GetSiblingIndex(), 1);
}

TEST_F(TransformTest, EulerRoundTrip) {
  // Angles come back in the range from 0 up to 360, so 359 must not return as -1.
  for (float z : {0.f, 45.f, 90.f, 180.f, 270.f, 359.f}) {
    Quaternion q = Quaternion::Euler(0, 0, z);
    EXPECT_NEAR(q.eulerAngles().z, z, 1e-3f) << z;
  }
  Vector3 v = Quaternion::Euler(0, 0, 90) * Vector3{1, 0, 0};
  ExpectNear(v, {0, 1, 0});
}

}  // namespace
