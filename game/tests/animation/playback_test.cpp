/*
 * Drives a playback by hand, one Animate call per frame, and checks its state, progress,
 * percentage, waits and hook calls. Probe counts the hooks and copies the progress into the pose,
 * so a test can read both after a frame. With speed 1 a frame of dt seconds moves the progress by
 * dt, which lets the expected numbers be worked out on paper. Init has to come before
 * StartPlayback, since it loads the progress from the settings.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/random.h"
#include "game/animation/scripted_animation.h"

using game::AnimationSettings;
using game::ScriptedAnimation;
using State = ScriptedAnimation::PlaybackState;

namespace {

// Divisor 1 and speed 1: one cycle per second. Counts the hooks it sees.
class Probe : public ScriptedAnimation {
 public:
  using ScriptedAnimation::ScriptedAnimation;
  void SetStartValues() override { ++starts; }
  void SetCycleValues() override { ++cycle_values; }
  void SetCycleEndValues() override { ++cycle_ends; }
  void SetEndValues() override { ++ends; }
  // Keeps the time each frame was given, which is less than the Animate step when a wait used part
  // of it. The x position mirrors real(), so inversion shows in the pose as well.
  void PlayCurrentFrame(float dt) override {
    passed.push_back(dt);
    progress().SetPosition({progress().real(), 0, 0});
  }
  int starts = 0, cycle_values = 0, cycle_ends = 0, ends = 0;
  std::vector<float> passed;
};

std::shared_ptr<AnimationSettings> Settings(float repeat, bool bounce = false) {
  auto s = std::make_shared<AnimationSettings>();
  s->m_speed = 1;
  s->m_repeat = repeat;
  s->m_bounce = bounce;
  return s;
}

// Passing true keeps the end pose, so a playback that runs out is FINISHED and not STOPPED. Tests
// of the other ending build their Probe themselves.
std::unique_ptr<Probe> Started(std::shared_ptr<AnimationSettings> s) {
  auto a = std::make_unique<Probe>(std::move(s));
  a->Init();
  a->StartPlayback(true);
  return a;
}

struct RepeatCase {
  float repeat;
  bool bounce;
  int frames_to_end;  // frames of 0.25 s until the playback ends; -1 endless
  int cycle_ends;     // cycle ends seen by then (after 40 frames when endless)
  float final_completed;
  int percent_at_frame4;  // completedPercentage after four frames (one second)
};

class RepeatTableTest : public ::testing::TestWithParam<RepeatCase> {};

TEST_P(RepeatTableTest, PlaysItsCyclesAndReportsAFairPercentage) {
  const RepeatCase c = GetParam();
  auto a = Started(Settings(c.repeat, c.bounce));
  ASSERT_EQ(a->state(), State::PLAYING);
  const int limit = c.frames_to_end < 0 ? 40 : c.frames_to_end;
  int last_percent = a->completedPercentage();
  for (int frame = 1; frame <= limit; ++frame) {
    // Checked before each step, so a playback that ends too early fails with its frame number.
    ASSERT_EQ(a->state(), State::PLAYING) << "frame " << frame;
    a->Animate(0.25f);
    const int pct = a->completedPercentage();
    if (frame == 4) {
      EXPECT_EQ(pct, c.percent_at_frame4);
    }
    // Only a playback with an end has a percentage that may not fall; an endless one can start
    // over with each cycle.
    if (c.frames_to_end >= 0) {
      EXPECT_GE(pct, last_percent) << "frame " << frame;
      EXPECT_LE(pct, 100);
      last_percent = pct;
    } else {
      EXPECT_GE(pct, 0);
    }
  }
  EXPECT_EQ(a->cycle_ends, c.cycle_ends);
  if (c.frames_to_end < 0) {
    EXPECT_EQ(a->state(), State::PLAYING);
    return;
  }
  // Controller plays keep the end pose.
  EXPECT_EQ(a->state(), State::FINISHED);
  // A plain cycle ends at 1 and a bounced one back at 0, while a last half cycle without bounce
  // stays at 0.5. Nothing is inverted here, so the pose has the same value.
  EXPECT_FLOAT_EQ(a->progress().completed(), c.final_completed);
  EXPECT_EQ(a->completedPercentage(), 100);
  EXPECT_FLOAT_EQ(a->progress().position().x, c.final_completed);
}

// A bounce doubles the length of a cycle: repeat 3 takes 12 frames plain and 24 bounced, so frame
// 4 gives 4/12 = 33 or 4/24 = 17 percent, rounded. A fraction shortens the last cycle: 2.5 takes
// 10 frames. The last cycle runs no cycle end hook, hence 2 for both 3 and 2.5. Repeats 0 and -1
// are both endless, but -1 reports 0 at frame 4 even in mid-bounce. Repeat 0.5 without bounce ends
// at frame 2, so its percentage for frame 4 is not compared.
INSTANTIATE_TEST_SUITE_P(
    Repeats, RepeatTableTest,
    ::testing::Values(RepeatCase{1, false, 4, 0, 1, 100}, RepeatCase{1, true, 8, 0, 0, 50},
                      RepeatCase{3, false, 12, 2, 1, 33}, RepeatCase{3, true, 24, 2, 0, 17},
                      RepeatCase{0, false, -1, 10, 0, 0}, RepeatCase{0, true, -1, 5, 0, 50},
                      RepeatCase{-1, false, -1, 10, 0, 0}, RepeatCase{-1, true, -1, 5, 0, 0},
                      RepeatCase{0.5f, false, 2, 0, 0.5f, 100},
                      RepeatCase{0.5f, true, 4, 0, 0, 100},
                      RepeatCase{2.5f, false, 10, 2, 0.5f, 40},
                      RepeatCase{2.5f, true, 20, 2, 0, 20}));

// With repeat 0 the percentage covers the current cycle alone: after one full second it reads 0,
// not 100.
TEST(PlaybackTest, EndlessZeroRestartsThePercentageEachCycle) {
  auto a = Started(Settings(0));
  a->Animate(0.5f);
  EXPECT_EQ(a->completedPercentage(), 50);
  a->Animate(0.5f);
  EXPECT_EQ(a->completedPercentage(), 0);
  a->Animate(0.25f);
  EXPECT_EQ(a->completedPercentage(), 25);
}

TEST(PlaybackTest, WithoutStayActiveTheLastCycleStopsAndRunsEndValuesTwice) {
  auto a = std::make_unique<Probe>(Settings(1));
  a->Init();
  a->StartPlayback(false);
  // Taken as a baseline, so that only the end hooks run by the ending itself are counted below.
  const int ends_after_start = a->ends;  // the Stop inside StartPlayback
  a->Animate(1);
  EXPECT_EQ(a->state(), State::STOPPED);
  EXPECT_EQ(a->ends - ends_after_start, 2);
}

TEST(PlaybackTest, LockActiveKeepsTheEndPoseLikeStayActive) {
  // The flag outweighs the false passed to StartPlayback: the result is FINISHED, as if true had
  // been passed.
  auto a = std::make_unique<Probe>(Settings(1));
  a->lock_active = true;
  a->Init();
  a->StartPlayback(false);
  a->Animate(1);
  EXPECT_EQ(a->state(), State::FINISHED);
}

TEST(PlaybackTest, AFrameCrossingTheEndOfAWaitAdvancesByTheRest) {
  auto s = Settings(2);
  s->m_timeout = 2;
  auto a = Started(s);
  // The first cycle starts at once.
  a->Animate(0.5f);
  EXPECT_FLOAT_EQ(a->progress().completed(), 0.5f);
  a->Animate(0.5f);
  EXPECT_EQ(a->cycle_ends, 1);
  EXPECT_FLOAT_EQ(a->progress().timeout, 2);
  // Waiting: progress and pose stay still.
  for (int i = 0; i < 3; ++i) {
    // Three frames use up 1.5 s of the 2 s wait, and each hands a step of 0 to the pose.
    a->Animate(0.5f);
    EXPECT_EQ(a->progress().completed(), 0);
    EXPECT_EQ(a->passed.back(), 0);
  }
  // 0.5 s of wait left; a 0.75 s frame moves the progress by 0.25.
  a->Animate(0.75f);
  EXPECT_FLOAT_EQ(a->passed.back(), 0.25f);
  EXPECT_FLOAT_EQ(a->progress().completed(), 0.25f);
  EXPECT_EQ(a->progress().timeout, 0);
}

TEST(PlaybackTest, StartTimeoutDelaysTheFirstCycleByTheFullWait) {
  auto s = Settings(1);
  s->m_timeout = 2;
  s->m_start_timeout = true;
  s->m_random_timeout = true;  // never applies to the first wait
  auto a = Started(s);
  EXPECT_FLOAT_EQ(a->progress().timeout, 2);
  // The wait has 0.5 s left after this frame, so the next one spends half of its second waiting
  // and half moving.
  a->Animate(1.5f);
  EXPECT_EQ(a->progress().completed(), 0);
  a->Animate(1.0f);
  EXPECT_FLOAT_EQ(a->progress().completed(), 0.5f);
}

TEST(PlaybackTest, RandomWaitsAreDrawnFromTheSeededSource) {
  engine::Random::InitState(4242);
  // A second source with the same seed foretells the draws. Each wait may take just one number,
  // and in the same order, or the two sequences drift apart.
  engine::RandomSource expected(4242);
  auto s = Settings(3);
  s->m_timeout = 2;
  s->m_random_timeout = true;
  auto a = Started(s);
  EXPECT_EQ(a->progress().timeout, 0);  // no start wait without start_timeout
  a->Animate(1);
  // The draw is made in hundredths of a second up to the set timeout: 2 s gives a range of 0 to
  // 200.
  const float first = expected.Range(0.0f, 200.0f) / 100.0f;
  EXPECT_FLOAT_EQ(a->progress().timeout, first);
  EXPECT_GE(first, 0);
  EXPECT_LE(first, 2);
  a->Animate(first);  // the whole wait
  a->Animate(1);
  EXPECT_EQ(a->cycle_ends, 2);
  EXPECT_FLOAT_EQ(a->progress().timeout, expected.Range(0.0f, 200.0f) / 100.0f);
  EXPECT_EQ(a->cycle_values, 2);
}

TEST(PlaybackTest, InitOnAPlayingAnimationRestartsFromTheSettings) {
  auto a = Started(Settings(3));
  a->Animate(1);
  a->Animate(0.5f);
  // The progress holds the cycles still to come after the current one: 3 starts as 2, and one
  // finished cycle leaves 1.
  ASSERT_FLOAT_EQ(a->progress().repeat, 1);
  a->Init();
  EXPECT_EQ(a->state(), State::PLAYING);
  EXPECT_EQ(a->progress().completed(), 0);
  EXPECT_FLOAT_EQ(a->progress().repeat, 2);
  EXPECT_EQ(a->starts, 2);
}

TEST(PlaybackTest, PauseResumeStopAndHelpers) {
  auto a = Started(Settings(1));
  a->Animate(0.25f);
  a->Pause();
  EXPECT_TRUE(a->isPaused());
  a->Play();
  // Play after Pause carries on from 0.25; a restart would leave the progress at 0.25 here, not
  // 0.5.
  a->Animate(0.25f);
  EXPECT_FLOAT_EQ(a->progress().completed(), 0.5f);
  a->ResetProgress();
  EXPECT_EQ(a->progress().completed(), 0);
  // Only half a cycle was played, so this one cycle end comes from ResetProgress.
  EXPECT_EQ(a->cycle_ends, 1);
  a->ForceFinish();
  EXPECT_EQ(a->progress().completed(), 1);
  a->Activate();
  EXPECT_EQ(a->state(), State::ACTIVE);
  a->Stop();
  EXPECT_EQ(a->state(), State::STOPPED);
}

TEST(PlaybackTest, PreheatWritesTheStartPoseWithoutPlaying) {
  auto s = Settings(1);
  s->m_invert = true;
  auto a = std::make_unique<Probe>(s);
  a->Init();
  // Preheat runs the start hook and writes one pose but leaves the state STOPPED. At progress 0 an
  // inverted pose stands at 1.
  a->Preheat();
  EXPECT_EQ(a->state(), State::STOPPED);
  EXPECT_EQ(a->starts, 1);
  EXPECT_FLOAT_EQ(a->progress().position().x, 1);  // inverted start pose
}

TEST(PlaybackTest, ForwardingPropertiesMarkTheSettingsModifiedExceptSlot) {
  auto s = Settings(1);
  ScriptedAnimation a(s);
  // The slot is written through to the shared settings without marking them, unlike the two
  // properties set after it.
  a.SetSlot(game::PlayObjEvent::CLICK);
  EXPECT_EQ(s->slot, game::PlayObjEvent::CLICK);
  EXPECT_FALSE(s->modified);
  a.SetRandomize(true);
  EXPECT_TRUE(s->m_random_timeout);
  EXPECT_TRUE(s->modified);
  a.SetInverted(true);
  EXPECT_TRUE(s->m_invert);
}

TEST(PlaybackTest, BaseCopyGetsItsOwnSettings) {
  auto s = Settings(2);
  s->modified = true;
  ScriptedAnimation a(s);
  auto c = a.Copy();
  // Comparing the pointers proves the settings were duplicated; the source's modified mark must
  // not come along.
  ASSERT_NE(c->settings(), s);
  EXPECT_FALSE(c->settings()->modified);
  EXPECT_EQ(c->settings()->m_repeat, 2);
  EXPECT_EQ(c->state(), State::STOPPED);
}

}  // namespace
