/*
 * Checks that work run by Tasks hands its result to continuations, turns an exception into a
 * faulted task and reaches the main thread through a queue. The tests drive that queue by hand: a
 * task posts or logs, Wait joins it, and Step runs a frame that drains what was queued. Checks
 * placed between Wait and Step show that nothing ran early.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/tasks.h"
#include "engine/testing/test_world.h"

using namespace engine;

namespace {

class TasksTest : public engine::testing::EngineTest {};

TEST_F(TasksTest, ContinuationsRunAfterCompletion) {
  Task<int> t = Tasks::Run([] { return 20; });
  Task<int> c = t.ContinueWith([](Task<int> prev) { return prev.Result() + 1; });
  // 20 + 1 is 21, doubled is 42. Result on the last link waits for the links before it, so t must
  // be complete by the next check.
  Task<std::string> d = c.ContinueWith([](Task<int> prev) { return std::to_string(prev.Result() * 2); });
  EXPECT_EQ(d.Result(), "42");
  EXPECT_TRUE(t.IsCompleted());
  // A continuation added after completion still runs.
  EXPECT_EQ(t.ContinueWith([](Task<int> p) { return p.Result(); }).Result(), 20);
}

TEST_F(TasksTest, ExceptionMakesAFaultedTask) {
  Task<int> t = Tasks::Run([]() -> int { throw std::runtime_error("bad"); });
  EXPECT_TRUE(t.Wait(5));
  EXPECT_TRUE(t.IsFaulted());
  EXPECT_EQ(t.ErrorText(), "bad");
  // Result does not rethrow: a faulted task gives the default value of its type.
  EXPECT_EQ(t.Result(), 0);
  Task<void> v = Tasks::Run([] {});
  EXPECT_TRUE(v.Wait(5));
  EXPECT_FALSE(v.IsFaulted());
}

TEST_F(TasksTest, PostsFromWorkersDrainOncePerFrameInOrder) {
  std::vector<int> seen;
  Task<void> t = Tasks::Run([&] {
    for (int i = 0; i < 100; ++i) MainThread::Post([&seen, i] { seen.push_back(i); });
  });
  t.Wait();
  // Wait joins the worker but runs no frame, so the 100 callbacks are still queued.
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(MainThread::PendingCount(), 100u);
  Step();
  ASSERT_EQ(seen.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(seen[static_cast<size_t>(i)], i);
}

TEST_F(TasksTest, PostDuringDrainRunsNextFrame) {
  int n = 0;
  MainThread::Post([&] {
    ++n;
    // The nested post waits for the next drain, so a callback that posts itself again cannot hold
    // up a frame for ever.
    MainThread::Post([&] { ++n; });
  });
  Step();
  EXPECT_EQ(n, 1);
  Step();
  EXPECT_EQ(n, 2);
}

TEST_F(TasksTest, WorkerLogLinesArriveOnTheMainThreadInOrder) {
  std::atomic<int> threaded{0};
  auto h = Application::logMessageReceivedThreaded.Add(
      [&](const std::string&, const std::string&, LogType) { ++threaded; });
  Tasks::Run([] {
    Debug::Log("w1");
    Debug::LogWarning("w2");
  }).Wait();
  // This handler runs on the logging thread, hence the atomic, and has counted both lines before
  // the main-thread log has seen one.
  EXPECT_EQ(threaded.load(), 2);
  EXPECT_FALSE(logs().Contains("w1"));
  Debug::Log("main");  // queued lines are delivered first
  ASSERT_EQ(logs().entries().size(), 3u);
  EXPECT_EQ(logs().entries()[0].message, "w1");
  EXPECT_EQ(logs().entries()[1].type, LogType::Warning);
  EXPECT_EQ(logs().entries()[2].message, "main");
  Application::logMessageReceivedThreaded.Remove(h);
}

}  // namespace
