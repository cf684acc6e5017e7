/*
 * Checks that a FullScreenActivity hold pauses the application, stops its frames while real time
 * goes on, and then resumes it. The Game component writes its callbacks to g_calls, and the
 * on_closed callback writes there too, so one list shows their order. Ending takes two stages:
 * first the hold is over and the resume is raised, then on_closed runs at the start of the next
 * frame.
 */
#include "engine/standins/full_screen_activity/full_screen_activity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/object.h"
#include "engine/testing/test_world.h"

using engine::Application;
using engine::Component;
using engine::SceneObject;
using engine::Time;
using engine::standins::FullScreenActivity;

namespace {

std::vector<std::string> g_calls;

// Starts a hold from its Update when asked to, as an ad adapter's show does.
struct Game : Component {
  // Negative means no hold is wanted. Update sets it back after asking, so one request starts one
  // hold.
  double hold_seconds = -1;
  void Update() override {
    g_calls.push_back("Update");
    if (hold_seconds < 0) return;
    EXPECT_TRUE(FullScreenActivity::Hold(hold_seconds, [] { g_calls.push_back("closed"); }));
    hold_seconds = -1;
  }
  void LateUpdate() override { g_calls.push_back("LateUpdate"); }
  void OnApplicationPause(bool paused) override { g_calls.push_back(paused ? "pause" : "resume"); }
};

class FullScreenActivityTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_calls.clear();
    FullScreenActivity::Reset();
    game = SceneObject::Create("game")->AddComponent<Game>();
    // Runs a first frame and forgets its calls, so the tests start with a component already
    // running.
    Step();
    g_calls.clear();
  }
  void TearDown() override {
    FullScreenActivity::Reset();
    EngineTest::TearDown();
  }
  Game* game = nullptr;
};

TEST_F(FullScreenActivityTest, AHoldPausesAtTheEndOfTheFrameRunsNoFramesAndResumesOnce) {
  game->hold_seconds = 30;
  int frames = Time::frameCount();
  Step();
  // The hold began in Update, yet the frame still finishes its LateUpdate before the pause.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"Update", "LateUpdate", "pause"}));
  EXPECT_TRUE(Application::isPaused());
  EXPECT_TRUE(FullScreenActivity::IsHeld());
  EXPECT_FALSE(FullScreenActivity::Hold(1, nullptr)) << "one at a time";

  double real = Time::realtimeSinceStartupAsDouble();
  float unscaled = Time::unscaledTime();
  StepSeconds(29.9f);
  EXPECT_TRUE(FullScreenActivity::IsHeld());
  EXPECT_EQ(g_calls.size(), 3u) << "no frame while held";
  // The one extra frame is the one that started the hold; the held time adds none.
  EXPECT_EQ(Time::frameCount(), frames + 1);
  EXPECT_EQ(Time::unscaledTime(), unscaled);
  int held_steps = 0;
  // About 0.1 of the 30 seconds is left. The bound of 100 ends the loop if the hold never does.
  while (FullScreenActivity::IsHeld() && held_steps < 100) {
    Step();
    ++held_steps;
  }
  EXPECT_LE(held_steps, 7);
  EXPECT_FALSE(FullScreenActivity::IsHeld());
  EXPECT_FALSE(Application::isPaused());
  EXPECT_TRUE(FullScreenActivity::IsActive()) << "until on_closed has run";
  EXPECT_NEAR(Time::realtimeSinceStartupAsDouble() - real, 30.0, 0.02);
  EXPECT_EQ(Time::frameCount(), frames + 1);

  g_calls.clear();
  Step();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"closed", "Update", "LateUpdate"}));
  EXPECT_FALSE(FullScreenActivity::IsActive());
  Step(5);
  // The list was cleared after the hold ended, so a resume found here would be a second one.
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "resume"), 0)
      << "the resume was raised once, before on_closed";
}

TEST_F(FullScreenActivityTest, AHoldBetweenFramesPausesAtOnceAndCloseEndsItEarly) {
  // No frame is running, so the pause comes at once. The length is far beyond the 60 seconds
  // stepped, which leaves Close to end it.
  ASSERT_TRUE(FullScreenActivity::Hold(1e9, [] { g_calls.push_back("closed"); }));
  EXPECT_EQ(g_calls, std::vector<std::string>{"pause"});
  StepSeconds(60);
  EXPECT_TRUE(FullScreenActivity::IsHeld());
  FullScreenActivity::Close();
  Step();
  Step();
  // Two Steps give a single Update, because one of them goes to ending the hold.
  EXPECT_EQ(g_calls,
            (std::vector<std::string>{"pause", "resume", "closed", "Update", "LateUpdate"}));
}

}  // namespace
