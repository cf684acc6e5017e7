/*
 * Checks how animators and skeleton animations advance under a stepped engine clock, and that
 * malformed documents are refused. The fixtures build a component from a small JSON document, the
 * tests move time with Step or StepSeconds, and then compare the current state, its time and the
 * completion events. A Step without a duration counts as 1/60 s in the sums below, so the expected
 * values follow from step count, time scale and clip length.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/testing/test_world.h"

using namespace engine;

namespace {

class AnimatorTest : public engine::testing::EngineTest {
 protected:
  // The three states cover one that hands over to another, one that loops, and one that neither
  // loops nor has a successor.
  Animator* Make() {
    std::string err;
    auto c = AnimatorController::FromJson(
        R"({"default": "logo", "states": [{"name": "logo", "length": 0.5, "next": "rest"},
            {"name": "rest", "length": 2, "loop": true}, {"name": "pop", "length": 0.25}]})",
        "ctl", &err);
    EXPECT_TRUE(c) << err;
    auto* a = SceneObject::Create("anim")->AddComponent<Animator>();
    a->controller = c;
    a->OnEnable();  // the controller was set after the component woke
    return a;
  }
};

TEST_F(AnimatorTest, NormalisedTimeFollowsScaledTime) {
  Animator* a = Make();
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("logo"));
  Step(15, 1.0f / 60);  // a quarter second of a half-second state
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
  // At scale 0 thirty steps must leave the time where it was.
  Time::SetTimeScale(0);
  Step(30);
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
  Time::SetTimeScale(2);
  // Three steps at double speed are 3/60 * 2 = 0.1 s, or 0.2 of the half-second state, which takes
  // 0.5 to 0.7.
  Step(3);
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.7f, 1e-4f);
  Time::SetTimeScale(1);
  a->Play("pop");
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("pop"));
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
  // 30/60 s over a length of 0.25 s gives 2.0.
  Step(30);  // a non-looping state without a next one keeps counting past 1
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("pop"));
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 2.0f, 1e-3f);
}

TEST_F(AnimatorTest, StateMovesOnStopsAndIgnoresUnknownNames) {
  Animator* a = Make();
  Step(33);  // 0.55 s: the logo has ended
  AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("rest"));
  // The 0.05 s left over from the first state carries into the next, giving 0.05 / 2 = 0.025.
  EXPECT_NEAR(info.normalizedTime, 0.05f / 2, 1e-3f);
  a->Play("missing");
  EXPECT_TRUE(logs().Contains("'missing' not found"));
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("rest"));
  a->StopPlayback();
  // The stopped time is compared exactly, since no step may add to it.
  float t = a->GetCurrentAnimatorStateInfo(0).normalizedTime;
  Step(10);
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, t);
  // Play's third argument is a normalised start time. Disabling the component straight afterwards
  // must hold it at exactly 0.5.
  a->Play("rest", -1, 0.5f);
  a->SetEnabled(false);
  Step(10);
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
  EXPECT_FALSE(a->GetCurrentAnimatorStateInfo(1).IsName("rest"));
}

// The cases are empty text, a root that is not an object, states that are not a list, a state
// without a name, and a length of 0. Each must also fill in the error text.
TEST(AnimatorControllerTest, BadDocumentsAreRejected) {
  for (const char* text : {"", "[]", R"({"states": 3})", R"({"states": [{"length": 1}]})",
                           R"({"states": [{"name": "a", "length": 0}]})"}) {
    std::string err;
    EXPECT_FALSE(AnimatorController::FromJson(text, "c", &err)) << text;
    EXPECT_FALSE(err.empty());
  }
}

class SkeletonTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    std::string err;
    data = SkeletonData::FromJson(
        R"({"animations": [{"name": "start", "duration": 0.5}, {"name": "idle", "duration": 1},
                           {"name": "end", "duration": 0.25}],
            "default_mix": 0, "bounds": [-1, -0.5, 2, 1]})",
        "coins", &err);
    // A fatal failure in SetUp makes googletest skip the test body, so the tests can rely on data
    // being set.
    ASSERT_TRUE(data) << err;
  }
  SkeletonAnimation* Make(const char* clip = "", bool loop = false) {
    auto* s = SceneObject::Create("skel")->AddComponent<SkeletonAnimation>();
    s->skeleton_data = data;
    s->animation_name = clip;
    s->loop = loop;
    s->Initialize(true);
    // Hooked up after Initialize, which needs the fields above and provides the state object.
    s->state()->Complete.Add([this](TrackEntry& e) { completed.push_back(e.animation_name); });
    return s;
  }
  std::shared_ptr<SkeletonData> data;
  // Clip names in order of completion, shared by every component that Make builds in one test.
  std::vector<std::string> completed;
};

TEST_F(SkeletonTest, QueuedClipsFollowInOrderWithCompletion) {
  SkeletonAnimation* s = Make();
  s->state()->SetAnimation(0, "start", false);
  s->state()->AddAnimation(0, "idle", true, 0);
  // 29/60 s is just short of the 0.5 s clip, and the next step reaches its end.
  Step(29, 1.0f / 60);
  EXPECT_EQ(s->AnimationName(), "start");
  EXPECT_TRUE(completed.empty());
  Step(1);
  EXPECT_EQ(s->AnimationName(), "idle");
  EXPECT_EQ(completed, std::vector<std::string>{"start"});
  // 2.1 s of a one-second loop passes two loop ends, hence two more completions.
  StepSeconds(2.1f);
  EXPECT_EQ(s->AnimationName(), "idle");
  EXPECT_EQ(completed, (std::vector<std::string>{"start", "idle", "idle"}));  // every loop
  // A queued clip with a delay waits that long after the one before started.
  s->state()->SetAnimation(0, "end", false);
  // "end" lasts 0.25 s, yet it stays current until the full 1.0 s delay is over: still there at
  // 0.9 s, replaced by 1.05 s.
  s->state()->AddAnimation(0, "start", false, 1.0f);
  StepSeconds(0.9f);
  EXPECT_EQ(s->AnimationName(), "end");
  StepSeconds(0.15f);
  EXPECT_EQ(s->AnimationName(), "start");
}

TEST_F(SkeletonTest, JumpToEndCompletesAndTimeScaleZeroFreezes) {
  SkeletonAnimation* s = Make("idle", true);
  auto e = s->state()->SetAnimation(0, "end", false);
  // Moving the track to its end must raise the completion on the next step although time stands
  // still, and the 60 steps after that must not raise it again.
  e->track_time = e->animation_end;
  s->state()->time_scale = 0;
  Step();
  EXPECT_EQ(completed, std::vector<std::string>{"end"});
  Step(60);
  EXPECT_EQ(completed.size(), 1u);
  auto idle = s->state()->SetAnimation(0, "idle", true);
  Step(60);
  EXPECT_EQ(idle->track_time, 0);
  s->state()->time_scale = 1;
  Step(30);
  EXPECT_NEAR(idle->track_time, 0.5f, 1e-4f);
}

TEST_F(SkeletonTest, ComponentsSharingDataPlayApartAndInitializeKeepsOrRebuilds) {
  SkeletonAnimation* a = Make("idle", true);
  SkeletonAnimation* b = Make("start");
  // Alpha belongs to each component's own skeleton, so fading one leaves the other opaque although
  // both point to the same data.
  a->skeleton()->SetA(0.25f);
  Step(10);
  EXPECT_EQ(a->AnimationName(), "idle");
  EXPECT_EQ(b->AnimationName(), "start");
  EXPECT_EQ(b->skeleton()->a(), 1.0f);
  EXPECT_EQ(a->skeleton()->data, b->skeleton()->data);
  SkeletonAnimationState* before = a->state();
  // Without force an initialised component keeps its state object and alpha; with force it
  // restarts from animation_name with alpha back at 1.
  a->Initialize(false);
  EXPECT_EQ(a->state(), before);
  EXPECT_EQ(a->skeleton()->a(), 0.25f);
  a->animation_name = "end";
  a->Initialize(true);
  EXPECT_EQ(a->AnimationName(), "end");
  EXPECT_EQ(a->skeleton()->a(), 1.0f);
  // Mixes live in the shared data.
  data->SetMix("idle", "idle", 0.3f);
  EXPECT_EQ(b->state()->data()->GetMix("idle", "idle"), 0.3f);
  EXPECT_EQ(data->GetMix("idle", "end"), 0.0f);
  // An unknown clip gives a null entry and leaves the current clip playing.
  EXPECT_FALSE(b->state()->SetAnimation(0, "nope", false));
  EXPECT_EQ(b->AnimationName(), "start");
  b->transform()->SetPosition({3, 0, 0});
  b->transform()->SetLocalScale({2, 2, 1});
  // The document's bounds are x, y, width and height. The left edge is 3 + 2 * -1 = 1 and the top
  // is 2 * (-0.5 + 1) = 1.
  Bounds bb = b->GetBounds();
  EXPECT_FLOAT_EQ(bb.min().x, 1);
  EXPECT_FLOAT_EQ(bb.max().y, 1);
}

// The cases are cut-off text, an animation without a duration, and bounds with one number instead
// of four.
TEST(SkeletonDataTest, BadDocumentsAreRejected) {
  for (const char* text :
       {"{", R"({"animations": [{"name": "a"}]})", R"({"animations": [], "bounds": [1]})"}) {
    std::string err;
    EXPECT_FALSE(SkeletonData::FromJson(text, "d", &err)) << text;
    EXPECT_FALSE(err.empty());
  }
}

}  // namespace
