/*
 * Runs the animation kinds that act on scene objects and checks what they do to the object, its
 * children and its components. Each test makes a kind by its keyword, sets its values, binds it
 * with Init and starts it, then calls Animate itself with chosen steps, so no controller is needed
 * to drive it. Results are read from the progress, from the scene, or from a kind's own fields
 * after a cast. Values have to be set before Init and StartPlayback to count for the run.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/object.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/test_world.h"
#include "game/animation/animation_change_frame.h"
#include "game/animation/animation_hide.h"
#include "game/animation/animation_random_fly.h"
#include "game/animation/animation_swing_around.h"
#include "game/animation/animation_swing_around_axis.h"
#include "game/animation/scene_animation_kinds.h"
#include "game/animation/scripted_animation_controller.h"
#include "game/animation/scripted_animation_kinds.h"

namespace {

using game::ScriptedAnimation;
using game::ScriptedAnimationKinds;

// A component that does nothing, there to be switched on and off by the hide kind.
class Behaviour : public engine::Component {
 public:
  const char* TypeName() const override { return "TestBehaviour"; }
};

// Stands in for a clip of three frames and keeps the last frame asked for. It never advances by
// itself, so a change of frame comes from the animation. Frame 0 means nothing has been asked for
// yet.
class Clip : public engine::Component, public game::IMovieClipImitator {
 public:
  int totalFrames() const override { return 3; }
  int currentFrame() const override { return frame; }
  void gotoAndStop(int f) override { frame = f; }
  void gotoAndPlay(int f) override { frame = f; }
  int frame = 0;
};

class SceneKindsTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The kinds are looked up by keyword, so they must be registered before a test calls Make.
    game::RegisterSceneAnimationKinds();
  }
  std::unique_ptr<ScriptedAnimation> Make(const std::string& keyword) {
    auto a = ScriptedAnimationKinds::CreateByKeyword(keyword);
    // An ASSERT macro cannot be used here, because it returns without a value and this method
    // returns one.
    EXPECT_NE(a, nullptr) << keyword;
    return a;
  }
};

TEST_F(SceneKindsTest, EveryKindIsMadeByItsKeyword) {
  for (const std::string& name : ScriptedAnimationKinds::Names())
    EXPECT_TRUE(ScriptedAnimationKinds::CanCreate(name)) << name;
}

TEST_F(SceneKindsTest, HideAfterItsWaitAndShowOnlyWhatItHid) {
  auto* obj = engine::SceneObject::Create("obj");
  auto* child = engine::SceneObject::Create("child");
  child->transform()->SetParent(obj->transform());
  auto* behaviour = obj->AddComponent<Behaviour>();
  auto* offBefore = obj->AddComponent<Behaviour>();
  // Switched off before the hide, so that the later show can be seen to leave it off.
  offBefore->SetEnabled(false);
  auto* controller = obj->AddComponent<game::ScriptedAnimationController>();

  auto hide = Make("hide");
  hide->SetTimeoutValue(2);
  hide->SetStartTimeout(true);
  hide->Init(obj->transform());
  hide->StartPlayback(true);
  // Three frames make 1.5 s of the 2 s wait, so nothing is hidden yet; the 0.6 s frame after them
  // passes the end of the wait.
  for (int i = 0; i < 3; ++i) hide->Animate(0.5f);
  EXPECT_TRUE(child->activeSelf());
  EXPECT_TRUE(behaviour->enabled());
  hide->Animate(0.6f);
  EXPECT_FLOAT_EQ(hide->progress().alpha(), 0);
  EXPECT_FALSE(child->activeSelf());
  EXPECT_FALSE(behaviour->enabled());
  // The controller is a component of the same object, but the hide must pass over it while it
  // switches the others off.
  EXPECT_TRUE(controller->enabled());

  // A second animation object does the showing, so the record of what was hidden cannot live in
  // the first one alone. Without a start wait it takes effect within StartPlayback, before any
  // Animate call.
  auto show = Make("hide");
  show->SetInverted(true);
  show->Init(obj->transform());
  show->StartPlayback(true);
  EXPECT_FLOAT_EQ(show->progress().alpha(), 1);
  EXPECT_TRUE(child->activeSelf());
  EXPECT_TRUE(behaviour->enabled());
  EXPECT_FALSE(offBefore->enabled());
}

TEST_F(SceneKindsTest, PreheatedHideLeavesTheObjectAlone) {
  auto* obj = engine::SceneObject::Create("obj");
  auto* child = engine::SceneObject::Create("child");
  child->transform()->SetParent(obj->transform());
  auto* behaviour = obj->AddComponent<Behaviour>();
  auto hide = Make("hide");
  hide->Init(obj->transform());
  // Preheating may write the start pose, but switching children and components off has to wait for
  // a real start.
  hide->Preheat();
  EXPECT_TRUE(child->activeSelf());
  EXPECT_TRUE(behaviour->enabled());
}

TEST_F(SceneKindsTest, ChangeFrameCyclesBackwardsWhenInverted) {
  auto* obj = engine::SceneObject::Create("obj");
  auto* clip = obj->AddComponent<Clip>();
  auto a = Make("change_frame");
  a->SetInverted(true);
  a->SetRepeat(0);
  a->Init(obj->transform());
  // Init has already put the clip on frame 1, as the field started at 0.
  EXPECT_EQ(clip->frame, 1);
  a->StartPlayback(true);
  std::vector<int> frames{a->progress().frame()};
  for (int cycle = 0; cycle < 4; ++cycle) {
    int before = a->progress().frame();
    // Steps until the frame number changes. The cap of 1000 steps ends the loop if it never does,
    // and the comparison below then fails.
    for (int i = 0; i < 1000 && a->progress().frame() == before; ++i) a->Animate(0.05f);
    frames.push_back(a->progress().frame());
  }
  // Backwards from 1 the cycle wraps to the last frame, 3.
  EXPECT_EQ(frames, (std::vector<int>{1, 3, 2, 1, 3}));
}

TEST_F(SceneKindsTest, RandomFlyWithoutRoomStaysAndEnds) {
  auto* obj = engine::SceneObject::Create("obj");
  auto a = Make("random_fly");
  a->SetAmount(0);
  a->SetRepeat(2);
  a->Init(obj->transform());  // no renderer: no room to hop
  a->StartPlayback(false);
  // Without room the pose must stay still, yet both cycles still have to run out; the loop allows
  // 20 s for that.
  for (int i = 0; i < 200 && a->isPlaying(); ++i) {
    a->Animate(0.1f);
    EXPECT_FLOAT_EQ(a->progress().rotation(), 0);
    EXPECT_FLOAT_EQ(a->progress().position().x, 0);
  }
  EXPECT_FALSE(a->isPlaying());
}

TEST_F(SceneKindsTest, RandomFlyWithAmountZeroHopsRightOfDirection) {
  auto* obj = engine::SceneObject::Create("obj");
  auto* sr = obj->AddComponent<engine::SpriteRenderer>();
  auto tex = engine::Texture2D::Create(100, 100);
  sr->sprite = engine::Sprite::Create(tex);
  auto a = Make("random_fly");
  a->SetAmount(0);
  a->SetScale({2, 2});
  a->SetDirection({1, 0});
  a->Init(obj->transform(), sr);
  a->StartPlayback(true);
  // The cast relies on the keyword used above, which decides the type that Make returns.
  auto* fly = static_cast<game::Animation_random_fly*>(a.get());
  for (int i = 0; i < 40; ++i) {
    a->Animate(0.1f);
    EXPECT_FLOAT_EQ(fly->m_newAngle, 0);
    // Checked on each of the 40 frames, since a new hop may be chosen along the way. With amount 0
    // the angle stays 0 and the hop keeps to the x axis.
    EXPECT_GE(fly->m_newDirection.x, 1.0f);
    EXPECT_FLOAT_EQ(fly->m_newDirection.y, 0);
  }
}

TEST_F(SceneKindsTest, SwingAroundTakesItsAnchorOnce) {
  auto* obj = engine::SceneObject::Create("obj");
  obj->transform()->SetPosition({5, 0, 0});
  auto a = Make("swing_around");
  a->SetAnchor({0, 3});
  a->SetAmount(50);
  a->Init(obj->transform());
  a->StartPlayback(true);
  auto* s = static_cast<game::Animation_swing_around*>(a.get());
  // The anchor is given relative to the object: (5, 0) + (0, 3) = (5, 3).
  EXPECT_FLOAT_EQ(s->m_absoluteAnchor.x, 5);
  EXPECT_FLOAT_EQ(s->m_absoluteAnchor.y, 3);
  // Starting again neither shifts the anchor nor the shared settings.
  a->Init(obj->transform());
  a->StartPlayback(true);
  // Adding the position a second time would give 10. The settings keep the relative anchor, so its
  // x is still 0.
  EXPECT_FLOAT_EQ(s->m_absoluteAnchor.x, 5);
  EXPECT_FLOAT_EQ(a->anchor().x, 0);
  // At p = 0 the swing is -90 degrees: a quarter turn about (5, 3).
  const engine::Vector3 p = a->progress().position();
  // The object starts 3 below the pivot. A turn of -90 degrees takes the offset (0, -3) to (-3,
  // 0), so it stands at (2, 3), which is (-3, 3) from its start at (5, 0).
  EXPECT_NEAR(p.x, -3, 1e-4);
  EXPECT_NEAR(p.y, 3, 1e-4);
}

TEST_F(SceneKindsTest, SwingAroundAtTheOriginTakesItsStartOnce) {
  auto* obj = engine::SceneObject::Create("obj");
  auto a = Make("swing_around");
  a->SetAnchor({0, 2});
  a->Init(obj->transform());
  a->StartPlayback(true);
  // The start position was zero, which must not be taken for a start not yet stored. Storing it
  // again after this move would give 4.
  obj->transform()->SetPosition({4, 0, 0});
  a->Animate(0.1f);
  auto* s = static_cast<game::Animation_swing_around*>(a.get());
  EXPECT_FLOAT_EQ(s->m_startPos.x, 0);
  EXPECT_FLOAT_EQ(s->m_absoluteAnchor.y, 2);
}

TEST_F(SceneKindsTest, SwingAroundAxisLogsOnce) {
  auto* obj = engine::SceneObject::Create("obj");
  auto a = Make("swing_around_axis");
  a->Init(obj->transform());
  a->StartPlayback(true);
  for (int i = 0; i < 5; ++i) a->Animate(0.1f);
  int count = 0;
  // Looks for the text anywhere in a line and counts the lines: five frames may add just one
  // message.
  for (const std::string& line : logs().Messages())
    if (line.find("Animation is not implemented!") != std::string::npos) ++count;
  EXPECT_EQ(count, 1);
}

TEST_F(SceneKindsTest, EyesApproachTheClampedPointerAndNeverPassIt) {
  auto* cam = engine::SceneObject::Create("cam");
  cam->tag = "MainCamera";
  cam->transform()->SetPosition({0, 0, -10});
  cam->AddComponent<engine::Camera>()->orthographic = true;
  auto* eye = engine::SceneObject::Create("eye");
  auto a = Make("interact_eyes");
  a->SetAmount(500);
  a->SetSpeed(50);
  a->Init(eye->transform());
  a->StartPlayback(true);
  // Far beyond the right edge of the screen, so the target is held at the limit of 0.5.
  engine::Input::FeedMouseMove({float(engine::Screen::width()) * 10, 0});
  Step();
  float expected = 0;
  for (int i = 0; i < 12; ++i) {
    a->Animate(0.02f);
    // Each frame covers half of the distance left: 0.25, 0.375, 0.4375 and so on, nearing 0.5
    // without passing it.
    expected += (0.5f - expected) * 0.5f;
    EXPECT_NEAR(a->progress().position().x, expected, 1e-5);
    EXPECT_LE(a->progress().position().x, 0.5f);
  }
}

}  // namespace
