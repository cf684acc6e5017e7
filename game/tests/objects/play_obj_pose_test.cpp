// The pose written each frame and the press spring.

#include <gtest/gtest.h>

#include "game/tests/objects/play_obj_fixture.h"

namespace {

using engine::Vector3;
using game::PlayObj;
using game::testing::FixedPoseAnimation;
using Event = PlayObj::Event;

using PoseTest = game::testing::PlayObjTest;

void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_NEAR(a.z, b.z, 1e-4);
}

// The scale and angle are set after the component was added and still reach the pose, so the pose
// takes over the transform's values at the first frame, not on creation. From then on the pose is
// the source and the transform only its output.
TEST_F(PoseTest, TheBasePoseIsWrittenEachFrame) {
  PlayObj* p = Make("cat", {1, 2, 3});
  p->transform()->SetLocalScale({2, 2, 1});
  p->transform()->SetEulerAngles({0, 0, 45});
  Step();
  ExpectNear(p->position(), {1, 2, 3});
  ExpectNear(p->scale(), {2, 2, 1});
  EXPECT_NEAR(p->rotation2D(), 45, 1e-4);

  p->transform()->SetPosition({9, 9, 9});  // a direct move is undone
  p->transform()->SetLocalScale({5, 5, 5});
  Step();
  ExpectNear(p->transform()->position(), {1, 2, 3});
  ExpectNear(p->transform()->localScale(), {2, 2, 1});

  p->SetPosition({-1, 0, 3});  // a move through the pose stays
  p->SetRotation2D(90);
  p->SetScale({1, 1, 1});
  Step();
  ExpectNear(p->transform()->position(), {-1, 0, 3});
  EXPECT_NEAR(p->transform()->eulerAngles().z, 90, 1e-3);
  ExpectNear(p->transform()->localScale(), {1, 1, 1});
  Step(5);
  ExpectNear(p->transform()->position(), {-1, 0, 3});
}

// The written transform is base plus animation: the scale expected here is 1 + 0.5 = 1.5 in x, 1 +
// 0.25 = 1.25 in y and an unchanged 1 in z. Few enough frames run for the 0.2 s cycle to be still
// playing at the second check.
TEST_F(PoseTest, AnimationOffsetsAreAddedToTheBasePose) {
  PlayObj* p = Make("cat", {1, 1, 0});
  Animate(p, Event::CLICK);
  Step();
  p->TriggerEvent(Event::CLICK);
  Step();
  ExpectNear(p->transform()->position(), Vector3(1, 1, 0) + FixedPoseAnimation::kPosition);
  ExpectNear(p->transform()->localScale(), Vector3(1, 1, 1) + FixedPoseAnimation::kScale);
  EXPECT_NEAR(p->transform()->eulerAngles().z, FixedPoseAnimation::kRotation, 1e-3);
  // Only the base changes here. The direct move to (7, 7, 7) is overwritten, so what remains is 0
  // plus the animation's (1, 2, 0).
  p->SetPosition({0, 0, 0});
  p->transform()->SetPosition({7, 7, 7});
  Step();
  ExpectNear(p->transform()->position(), FixedPoseAnimation::kPosition);
  // A stopped slot drops out of the sum.
  p->scriptedAnimator()->StopAnimationSlot(Event::CLICK);
  Step();
  ExpectNear(p->transform()->position(), {0, 0, 0});
}

// The expected local x is the pose's own 11, not the 11 - 10 = 1 that a world placement under this
// parent would give. The z comes out as 1 although the object was made at z 0.
TEST_F(PoseTest, AGuiElementIsAlsoPlacedByItsLocalPosition) {
  engine::SceneObject* parent = engine::SceneObject::Create("panel");
  parent->transform()->SetPosition({10, 0, 0});
  PlayObj* p = Make("label", {11, 0, 0});
  p->transform()->SetParent(parent->transform());
  p->isGUIElement = true;
  Step();
  ExpectNear(p->transform()->localPosition(), {11, 0, 1});
}

TEST_F(PoseTest, TheSpringCurveHasItsFourKeysAndHoldsItsEnd) {
  PlayObj* p = Make("btn_play");
  const game::AnimationCurve& c = p->springCurve;
  // Because the tangents are zero, the value halfway between two keys is their mean: (0 + 1.05) /
  // 2 = 0.525 at 0.25 and (1.05 + 0.85) / 2 = 0.95 at 0.65. Times outside 0 to 1 take the value of
  // the nearer end.
  const float cases[][2] = {{-1, 0},        {0, 0},        {0.25f, 0.525f}, {0.5f, 1.05f},
                            {0.65f, 0.95f}, {0.8f, 0.85f}, {1, 1},          {2, 1}};
  for (auto [t, v] : cases) EXPECT_NEAR(c.Evaluate(t), v, 1e-5) << t;
  // Zero tangents: flat at every key.
  for (float t : {0.0f, 0.5f, 0.8f}) EXPECT_NEAR(c.Evaluate(t + 1e-3f), c.Evaluate(t), 1e-4) << t;
}

TEST_F(PoseTest, AHeldButtonSinksByHalfTheAmplitudeAndSpringsBack) {
  PlayObj* p = Make("btn_play");
  Step();
  p->OnPointerDown();
  EXPECT_TRUE(p->isTouching);
  // 0.25 s at speed 4 reaches the end of the curve: 15 frames at 60/s.
  Step(14);
  EXPECT_LT(p->animationTime, 1);
  Step();
  EXPECT_FLOAT_EQ(p->animationTime, 1);
  // The extra second lets the previous clickScale catch up. With both at -0.2 the offset settles
  // at -0.2 + 0.1 = -0.1, hence the scale of 0.9.
  Step(60);
  EXPECT_NEAR(p->clickScale, -0.2f, 1e-4);
  // Visible offset: clickScale - 0.5 x the previous clickScale.
  EXPECT_NEAR(p->transform()->localScale().x, 0.9f, 1e-4);
  EXPECT_NEAR(p->transform()->localScale().z, 0.9f, 1e-4);

  p->OnPointerUp();
  EXPECT_FALSE(p->isTouching);
  float highest = 0;
  // On release animationTime runs back from 1 to 0 in the same 15 frames. The peak is short, so
  // the largest scale is collected frame by frame.
  for (int i = 0; i < 15; ++i) {
    Step();
    highest = std::max(highest, p->transform()->localScale().x);
  }
  EXPECT_NEAR(p->animationTime, 0, 1e-6);
  EXPECT_GT(highest, 1.0f);  // the curve's overshoot
  Step(60);
  EXPECT_NEAR(p->transform()->localScale().x, 1, 1e-4);
  EXPECT_NEAR(p->clickScale, 0, 1e-5);
}

TEST_F(PoseTest, OnlyButtonsTakeThePressFeedback) {
  PlayObj* p = Make("cat");
  Step();
  p->OnPointerDown();
  EXPECT_FALSE(p->isTouching);
  // Twice the 15 frames a button needs for its full press.
  Step(30);
  EXPECT_FLOAT_EQ(p->transform()->localScale().x, 1);
}

}  // namespace

namespace {

// The cut-out spans x 100 to 150 and y 300 to 500. An object from 120 to 200 needs 150 - 120 = 30
// pixels plus a margin of 3, so 33. Edges that merely meet, such as 100 against 100, count as no
// overlap.
TEST_F(PoseTest, OverlapWidthClearsAButtonSideways) {
  game::PlayObj* p = Make("btn_home");
  const engine::Rect cut{100, 300, 50, 200};
  struct Case {
    float min_x, max_x, width;
  };
  const Case cases[] = {
      {40, 100, 0},               // only touches the cut-out's left edge
      {120, 200, 150 - 120 + 3},  // left of the centre: moves right
      {900, 1000, 0},             // no horizontal overlap
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(p->OverlapWidth({c.min_x, 350, 0}, {c.max_x, 450, 0}, cut), c.width) << c.min_x;
  // For this cut-out the distance runs from its left edge to the object's right edge, 950 - 800 +
  // 3 = 153. The result is positive here too, so its sign does not tell the direction.
  const engine::Rect right_cut{800, 300, 100, 200};
  EXPECT_FLOAT_EQ(p->OverlapWidth({850, 350, 0}, {950, 450, 0}, right_cut), 950 - 800 + 3);
  EXPECT_FLOAT_EQ(p->OverlapWidth({120, 600, 0}, {200, 700, 0}, cut), 0);  // above it
}

}  // namespace
