/*
 * Checks that timer callbacks run off the main thread, in due order, against a clock the tests
 * move by hand. Step moves the clock and runs a frame, while Advance moves the clock alone and
 * leaves it to RunDue to let due callbacks run. The later tests replace the clock or pause the
 * application while a timer is pending, and check that its remaining time is still honoured.
 */
#include "engine/core/timers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/object.h"
#include "engine/core/tasks.h"
#include "engine/testing/test_world.h"

using namespace engine;

namespace {

class TimersTest : public engine::testing::EngineTest {
 protected:
  // This clock goes on while the application is paused, unlike Time::unscaledTime.
  double Now() { return Time::realtimeSinceStartupAsDouble(); }
  // Guards ran, which Record fills on another thread than the test body.
  std::mutex mu;
  std::vector<std::pair<int, double>> ran;  // (label, clock reading when run)
  void Record(int label) {
    // Read before the lock is taken, so that waiting for the mutex cannot shift the reading.
    double now = Time::realtimeSinceStartupAsDouble();
    EXPECT_FALSE(MainThread::IsMainThread());
    std::lock_guard<std::mutex> l(mu);
    ran.emplace_back(label, now);
  }
};

TEST_F(TimersTest, CallbacksAddedFromSeveralThreadsRunInDueOrderOnceTheirTimeHasCome) {
  // Thread t adds labels t, t+4, t+8, ... due (label + 1) * 0.05 s from now.
  std::vector<std::thread> adders;
  for (int t = 0; t < 4; ++t)
    adders.emplace_back([this, t] {
      // The four threads interleave freely, so the order of adding differs from run to run and the
      // ascending labels checked below can come from the due times alone.
      for (int label = t; label < 40; label += 4)
        Timers::After((label + 1) * 0.05, [this, label] { Record(label); });
    });
  for (auto& a : adders) a.join();
  EXPECT_EQ(Timers::PendingCount(), 40u);
  Step(1, 0.049f);
  EXPECT_TRUE(ran.empty());
  // The clock goes from 0.049 to 1.049 s. Label 19 is due at 20 * 0.05 = 1.0 s and runs; label 20
  // is due at 1.05 s and stays pending.
  StepSeconds(1.0f, 0.01f);
  std::lock_guard<std::mutex> l(mu);
  ASSERT_EQ(ran.size(), 20u);  // due by 1.049 s
  for (size_t i = 0; i < ran.size(); ++i) {
    EXPECT_EQ(ran[i].first, static_cast<int>(i));
    EXPECT_GE(ran[i].second + 1e-9, (i + 1) * 0.05) << "ran before its time";
  }
}

TEST_F(TimersTest, EqualDueTimesKeepTheirOrderCancelDropsAndAThrowIsLogged) {
  std::vector<int> order;
  Timers::After(0.5, [&] { order.push_back(1); });
  Timers::Id dropped = Timers::After(0.5, [&] { order.push_back(2); });
  Timers::After(0.5, [] { throw std::runtime_error("boom"); });
  Timers::After(0.5, [&] {
    order.push_back(3);
    Timers::After(0, [&] { order.push_back(4); });  // due at once: runs in the same step
  });
  EXPECT_TRUE(Timers::Cancel(dropped));
  // The id is already gone, so a second cancel reports false.
  EXPECT_FALSE(Timers::Cancel(dropped));
  Step(1, 0.5f);
  // The throwing callback sits before 3 in the order, so seeing 3 shows that a throw does not stop
  // the callbacks behind it.
  EXPECT_EQ(order, (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(Timers::PendingCount(), 0u);
  // The error was logged off the main thread and needs a frame to reach logs().
  Step();
  EXPECT_TRUE(logs().Contains("Timers: a callback threw: boom"));
}

TEST_F(TimersTest, ManualClockAdvanceWakesTheThreadWithoutAStep) {
  std::atomic<bool> done{false};
  Timers::After(2, [&] { done = true; });
  tw().clock().Advance(2);
  Timers::RunDue();
  EXPECT_TRUE(done);
}

TEST_F(TimersTest, AReplacedClockKeepsTheTimeEachTimerHadLeft) {
  std::atomic<int> runs{0};
  Timers::After(1, [&] { ++runs; });
  Step(1, 0.5f);
  auto other = std::make_shared<ManualClock>();
  other->Advance(100);
  // The timer has 0.5 s left and the new clock reads 100, far past the old due time of 1. Keeping
  // the remaining time makes it due at 100.5: not yet at 100.49, but at 100.50.
  Time::SetClock(other);
  other->Advance(0.49);
  Timers::RunDue();
  EXPECT_EQ(runs, 0);
  other->Advance(0.01);
  Timers::RunDue();
  EXPECT_EQ(runs, 1);
}

struct Counter : Component {
  int updates = 0;
  std::vector<bool> pauses;
  void Update() override { ++updates; }
  void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

TEST_F(TimersTest, HeldStepsMoveTheClocksAndTimersButRunNoFrame) {
  auto* c = SceneObject::Create("c")->AddComponent<Counter>();
  // Two frames give two updates, the count that must still stand after the pause.
  Step(2);
  int frames = Time::frameCount();
  float unscaled = Time::unscaledTime();
  double real = Now();
  int64_t utc = Time::UtcMilliseconds();
  std::atomic<bool> fired{false};
  Timers::After(0.5, [&] { fired = true; });

  Application::SetPaused(true);
  StepSeconds(1.0f);  // returns although no frame runs
  EXPECT_TRUE(fired);
  EXPECT_EQ(Time::frameCount(), frames);
  EXPECT_EQ(Time::unscaledTime(), unscaled);
  EXPECT_EQ(c->updates, 2);
  EXPECT_NEAR(Now() - real, 1.0, 1e-3);
  EXPECT_NEAR(static_cast<double>(Time::UtcMilliseconds() - utc), 1000.0, 1.0);

  Application::SetPaused(false);
  Step();
  EXPECT_EQ(Time::frameCount(), frames + 1);
  // One normal step: the second spent on hold is not added to the first frame after it.
  EXPECT_NEAR(Time::unscaledTime() - unscaled, engine::testing::TestWorld::kDt, 1e-6);
  EXPECT_EQ(c->updates, 3);
  EXPECT_EQ(c->pauses, (std::vector<bool>{true, false}));
}

}  // namespace
