#include "game/flow/scene_fade_overlay.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/testing/test_world.h"

namespace {

using engine::SceneObject;
using game::SceneFadeOverlay;
using Mode = SceneFadeOverlay::Mode;

class FadeTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SceneObject* o = SceneObject::Create("mask");
    renderer = o->AddComponent<engine::SpriteRenderer>();
    renderer->color = {0.2f, 0.3f, 0.4f, 0.0f};
    overlay = o->AddComponent<SceneFadeOverlay>();
  }
  // Steps until the callback ran (at most 200 frames); the frame count.
  int RunUntilFinished() {
    for (int frame = 1; frame <= 200; ++frame) {
      Step();
      if (calls > 0) return frame;
    }
    return -1;
  }
  std::function<void()> Count() {
    return [this] { ++calls; };
  }
  engine::SpriteRenderer* renderer = nullptr;
  SceneFadeOverlay* overlay = nullptr;
  int calls = 0;
};

TEST_F(FadeTest, AFullFadeTakesPointEightyFiveSecondsAndCallsBackOnce) {
  struct Case {
    Mode mode;
    float start, end;
  };
  for (Case c : {Case{Mode::IN, 0, 1}, Case{Mode::OUT, 1, 0}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    calls = 0;
    overlay->SetAlpha(0.5f);  // SetFade jumps to the start
    overlay->SetFade(c.mode, Count());
    EXPECT_FLOAT_EQ(overlay->alpha(), c.start);
    EXPECT_FALSE(overlay->isIdle());
    Step(25);
    EXPECT_NEAR(overlay->alpha(), c.start + (c.end - c.start) * 25 / 60.0f / 0.85f, 1e-4);
    EXPECT_EQ(calls, 0);
    // 0.85 s is 51 frames at 60 per second: the sum passes the limit in the
    // 52nd frame at the latest (51 only if rounding pushed it past already).
    int frame = 25 + RunUntilFinished();
    EXPECT_GE(frame, 51);
    EXPECT_LE(frame, 52);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(overlay->isIdle());
    EXPECT_FLOAT_EQ(overlay->alpha(), c.end);
    EXPECT_FLOAT_EQ(renderer->color.a, c.end);
    EXPECT_FLOAT_EQ(renderer->color.r, 0.2f);  // the authored colour stays
    Step(10);
    EXPECT_EQ(calls, 1);
  }
}

// A fade towards the alpha the overlay already has does not jump to the
// start: it ends in the next frame. (OUT on a transparent overlay therefore
// stays transparent rather than flashing opaque first.)
TEST_F(FadeTest, AFadeTowardsTheCurrentAlphaEndsInTheNextFrame) {
  struct Case {
    Mode mode;
    float alpha;
  };
  for (Case c : {Case{Mode::IN, 1}, Case{Mode::OUT, 0}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    calls = 0;
    overlay->SetAlpha(c.alpha);
    overlay->SetFade(c.mode, Count());
    EXPECT_FLOAT_EQ(overlay->alpha(), c.alpha);
    EXPECT_EQ(c.mode == Mode::IN, overlay->isFadeIn());
    EXPECT_EQ(c.mode == Mode::OUT, overlay->isFadeOut());
    Step();
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(overlay->alpha(), c.alpha);
    EXPECT_TRUE(overlay->isIdle());
  }
}

TEST_F(FadeTest, NoneStopsWhereItIsAndAlphaIsClamped) {
  overlay->SetFade(Mode::IN, Count());
  Step(10);
  const float at = overlay->alpha();
  overlay->SetFade(Mode::NONE);
  Step(100);
  EXPECT_EQ(calls, 0);
  EXPECT_FLOAT_EQ(overlay->alpha(), at);
  overlay->SetAlpha(3);
  EXPECT_FLOAT_EQ(renderer->color.a, 1);
  overlay->SetAlpha(-1);
  EXPECT_FLOAT_EQ(renderer->color.a, 0);
}

TEST_F(FadeTest, AFadeStartedByTheCallbackStopsWithTheFinishedOne) {
  overlay->SetFade(Mode::IN, [this] { overlay->SetFade(Mode::OUT, Count()); });
  StepSeconds(1);
  // The finished fade's own stop runs after its callback, so the new fade
  // is stopped at once, opaque.
  EXPECT_TRUE(overlay->isIdle());
  EXPECT_FLOAT_EQ(overlay->alpha(), 1);
}

TEST_F(FadeTest, AnOverlayWithoutASpriteIsDeactivated) {
  SceneObject* o = SceneObject::Create("bare");
  auto* bare = o->AddComponent<SceneFadeOverlay>();
  EXPECT_FALSE(o->activeSelf());
  bare->SetFade(Mode::IN, Count());
  Step(100);
  EXPECT_EQ(calls, 0);
}

}  // namespace
