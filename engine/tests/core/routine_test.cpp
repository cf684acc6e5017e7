/*
 * Exercises coroutines that are owned by a component and resumed by the frame loop. A test starts
 * a routine on a host component, steps the world and checks how far the routine has got through a
 * log, counter or flag it writes to by pointer. The cases cover each kind of wait, nesting, tasks,
 * exceptions, and the ways a routine ends with its owner.
 */
#include <gtest/gtest.h>

#include "engine/core/routine.h"
#include "engine/core/tasks.h"
#include "engine/testing/test_world.h"

using namespace engine;

namespace {

struct Host : Component {};

class RoutineTest : public engine::testing::EngineTest {
 protected:
  Host* host() {
    // Created on the first call and then reused, so the routines a test starts through it share
    // one owner.
    if (!host_) host_ = SceneObject::Create("host")->AddComponent<Host>();
    return host_;
  }
  Host* host_ = nullptr;
};

// The body goes on in later frames, after StartRoutine has returned, so the log must outlive the
// routine.
Routine Steps(std::vector<int>* log) {
  log->push_back(1);
  co_await NextFrame();
  log->push_back(2);
  co_await NextFrame();
  log->push_back(3);
}

TEST_F(RoutineTest, FirstStepRunsInsideStartThenOnePerFrame) {
  std::vector<int> log;
  RoutineId id = host()->StartRoutine(Steps(&log));
  EXPECT_EQ(log, std::vector<int>{1});
  EXPECT_TRUE(world().routines().IsRunning(id));
  Step();
  EXPECT_EQ(log, (std::vector<int>{1, 2}));
  Step();
  EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(world().routines().IsRunning(id));
}

Routine Wait(bool real, float s, bool* done) {
  if (real) co_await RealtimeSeconds(s);
  else co_await Seconds(s);
  *done = true;
}

TEST_F(RoutineTest, ScaledWaitsStopAtTimeScaleZeroRealtimeOnesDoNot) {
  bool scaled = false, real = false;
  host()->StartRoutine(Wait(false, 0.5f, &scaled));
  host()->StartRoutine(Wait(true, 0.5f, &real));
  // With scale 0 the full second counts for the realtime wait and not at all for the scaled one.
  // The scaled wait then needs its whole 0.5 s: 0.45 is too short, 0.45 + 0.1 is enough.
  Time::SetTimeScale(0);
  StepSeconds(1.0f);
  EXPECT_FALSE(scaled);
  EXPECT_TRUE(real);
  Time::SetTimeScale(1);
  StepSeconds(0.45f);
  EXPECT_FALSE(scaled);
  StepSeconds(0.1f);
  EXPECT_TRUE(scaled);
}

Routine Forever(int* n) {
  for (;;) {
    ++*n;
    co_await NextFrame();
  }
}

TEST_F(RoutineTest, StopsWhenOwnerDestroyedOrDeactivated) {
  int a = 0, b = 0;
  auto* other = SceneObject::Create("other")->AddComponent<Host>();
  host()->StartRoutine(Forever(&a));
  other->StartRoutine(Forever(&b));
  Step(2);
  // One count inside StartRoutine plus one for each of the two steps.
  EXPECT_EQ(a, 3);
  host()->gameObject()->SetActive(false);
  Destroy(other->gameObject());
  Step(3);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 4);  // destruction waits for the end of that frame
  host()->gameObject()->SetActive(true);
  Step(2);
  EXPECT_EQ(a, 3);  // not restarted
  EXPECT_EQ(world().routines().Count(), 0u);
}

TEST_F(RoutineTest, StartOnInactiveObjectIsRefused) {
  int n = 0;
  host()->gameObject()->SetActive(false);
  // The returned id tests false and the body never runs, not even up to its first wait.
  EXPECT_FALSE(host()->StartRoutine(Forever(&n)));
  EXPECT_EQ(n, 0);
}

TEST_F(RoutineTest, StopRoutineAndUntil) {
  int n = 0;
  RoutineId id = host()->StartRoutine(Forever(&n));
  host()->StopRoutine(id);
  Step(2);
  // The single count is from the start call; the stopped routine is not resumed.
  EXPECT_EQ(n, 1);
  bool flag = false, done = false;
  // State is passed as parameters, not captured: a coroutine copies its parameters into its own
  // frame, while captures stay in the lambda object, which the routine may outlive.
  auto r = [](bool* f, bool* d) -> Routine {
    co_await Until([f] { return *f; });
    *d = true;
  };
  host()->StartRoutine(r(&flag, &done));
  Step(3);
  EXPECT_FALSE(done);
  flag = true;
  Step();
  EXPECT_TRUE(done);
}

Routine Child(std::vector<std::string>* log) {
  log->push_back("child1");
  co_await NextFrame();
  log->push_back("child2");
}
Routine Parent(std::vector<std::string>* log) {
  log->push_back("parent1");
  // The child runs up to its first wait at once, inside the parent's start, so "child1" is logged
  // before any Step. The parent goes on only after the child has finished.
  co_await Child(log);
  log->push_back("parent2");
}

TEST_F(RoutineTest, NestedRoutineIsAwaited) {
  std::vector<std::string> log;
  host()->StartRoutine(Parent(&log));
  EXPECT_EQ(log, (std::vector<std::string>{"parent1", "child1"}));
  Step(3);
  EXPECT_EQ(log, (std::vector<std::string>{"parent1", "child1", "child2", "parent2"}));
}

TEST_F(RoutineTest, AwaitsATaskResult) {
  int got = 0;
  Task<int> t = Tasks::Run([] { return 42; });
  auto r = [](Task<int> task, int* out) -> Routine { *out = co_await task; };
  host()->StartRoutine(r(t, &got));
  EXPECT_EQ(got, 0);  // never resumes inside the start call
  // Makes sure the task has finished, so the single Step below is enough to deliver its result.
  ASSERT_TRUE(t.Wait(30));
  Step();
  EXPECT_EQ(got, 42);
}

TEST_F(RoutineTest, EndOfFrameResumesInTheSameFrame) {
  std::vector<int> frames;
  auto r = [](std::vector<int>* f) -> Routine {
    co_await EndOfFrame();
    f->push_back(Time::frameCount());
    co_await EndOfFrame();
    f->push_back(Time::frameCount());
  };
  // Moves the count to frame 1, so the routine starts between frames. Its first wait ends in frame
  // 2, and the second one ends in frame 3, not again in frame 2.
  Step();
  host()->StartRoutine(r(&frames));
  Step(2);
  EXPECT_EQ(frames, (std::vector<int>{2, 3}));
}

TEST_F(RoutineTest, ExceptionEndsTheRoutineAndIsLogged) {
  auto r = []() -> Routine {
    co_await NextFrame();
    throw std::runtime_error("routine failed");
  };
  host()->StartRoutine(r());
  Step(2);
  EXPECT_TRUE(logs().Contains("routine failed"));
  // The failed routine is also removed, not only logged.
  EXPECT_EQ(world().routines().Count(), 0u);
}

}  // namespace
