/*
 * Checks the executor that carries work from other threads to the main thread. Execute may be
 * called from any thread and puts an action at the end of a queue; the next frame, run here with
 * Step, drains it on the main thread in order. The fixture creates the executor through the
 * startup hook, so the hook has to be registered before the hooks are run.
 */
#include "kit/foundation/executor/main_thread_executor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/world.h"
#include "engine/testing/test_world.h"

using namespace engine;
using WimoWORKS::MainThreadExecutor;

namespace {

class MainThreadExecutorTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    MainThreadExecutor::RegisterStartupHook();
    Application::RunStartupHooks(StartupStage::AfterFirstSceneLoad);
    executor = MainThreadExecutor::Instance();
    ASSERT_NE(executor, nullptr);
  }
  MainThreadExecutor* executor = nullptr;
};

// The executor's object belongs to no loaded scene (id -1), which is why destroying scene 0 leaves
// it alive. Once its own object is destroyed, Instance gives null after the next frame.
TEST_F(MainThreadExecutorTest, TheStartupHookMakesAHiddenExecutorKeptAcrossLoads) {
  auto names = Application::StartupHookNames(StartupStage::AfterFirstSceneLoad);
  EXPECT_EQ(names, std::vector<std::string>{MainThreadExecutor::kStartupHookName});
  SceneObject* obj = executor->gameObject();
  EXPECT_EQ(obj->name(), "[MainThreadExecutor]");
  EXPECT_EQ(obj->sceneId(), -1);
  world().DestroyScene(0);
  EXPECT_EQ(MainThreadExecutor::Instance(), executor);

  Destroy(obj);
  Step();
  EXPECT_EQ(MainThreadExecutor::Instance(), nullptr);
}

// Eight threads queue while the main thread runs frames; every action runs
// exactly once, on the main thread, and each thread's actions in its order.
TEST_F(MainThreadExecutorTest, ActionsFromEightProducersRunOnceInQueueOrder) {
  constexpr int kThreads = 8;
  constexpr int kPerThread = 2000;
  // Needs no lock: the actions that write to it run on the main thread, which off_main confirms,
  // and it is read after the last drain.
  std::vector<std::vector<int>> seen(kThreads);
  std::atomic<int> off_main{0};
  // Holds the producers back until all eight exist, so that their calls really overlap.
  std::atomic<bool> go{false};
  std::atomic<int> finished{0};
  std::vector<std::thread> producers;
  for (int t = 0; t < kThreads; ++t) {
    producers.emplace_back([&, t] {
      while (!go.load()) std::this_thread::yield();
      for (int i = 0; i < kPerThread; ++i) {
        // The thread number and i are copied because the action may run after this loop has moved
        // on. What is captured by reference outlives the queue, since the test joins the threads
        // and drains before it reads the results.
        MainThreadExecutor::Instance()->Execute([&, t, i] {
          if (!MainThread::IsMainThread()) ++off_main;
          seen[static_cast<size_t>(t)].push_back(i);
        });
      }
      ++finished;
    });
  }
  go = true;
  int frames = 0;
  while (finished.load() < kThreads) {
    Step();
    ++frames;
  }
  for (auto& p : producers) p.join();
  Step();  // what was queued after the last drain
  EXPECT_EQ(executor->PendingCount(), 0u);
  EXPECT_EQ(off_main.load(), 0);
  for (int t = 0; t < kThreads; ++t) {
    const auto& s = seen[static_cast<size_t>(t)];
    ASSERT_EQ(s.size(), static_cast<size_t>(kPerThread)) << "thread " << t;
    for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(s[static_cast<size_t>(i)], i) << "thread " << t;
  }
  EXPECT_GE(frames, 0);
}

TEST_F(MainThreadExecutorTest, ActionsQueuedBeforeAFrameAllRunInIt) {
  std::vector<int> order;
  std::vector<std::thread> producers;
  std::mutex mu;
  std::vector<int> queued;  // the order in which Execute calls returned
  for (int t = 0; t < 8; ++t)
    producers.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i) {
        // Ids stay unique because i is below 1000: thread 3 with i = 7 gives 3007.
        int id = t * 1000 + i;
        std::lock_guard<std::mutex> lock(mu);  // makes the queue order observable
        executor->Execute([&order, id] { order.push_back(id); });
        queued.push_back(id);
      }
    });
  for (auto& p : producers) p.join();
  EXPECT_EQ(executor->PendingCount(), 400u);
  // One frame takes all 8 * 50 = 400 actions, so there is no smaller limit per frame.
  Step();
  EXPECT_EQ(order, queued);
  EXPECT_EQ(executor->PendingCount(), 0u);
}

// "a" queues "c" behind "b", which is already waiting, and the drain goes on until it reaches "c"
// too.
TEST_F(MainThreadExecutorTest, AnActionQueuedByAnActionRunsInTheSameFrame) {
  std::vector<std::string> ran;
  executor->Execute([&] {
    ran.push_back("a");
    executor->Execute([&] { ran.push_back("c"); });
  });
  executor->Execute([&] { ran.push_back("b"); });
  Step();
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(MainThreadExecutorTest, AFailingActionEndsTheDrainUntilTheNextFrame) {
  std::vector<int> ran;
  executor->Execute([&] { ran.push_back(1); });
  executor->Execute([] { throw std::runtime_error("boom"); });
  executor->Execute([&] { ran.push_back(3); });
  Step();
  EXPECT_EQ(ran, std::vector<int>{1});
  // The one left is the third action. The one that threw has already been taken off the queue, so
  // it is not tried again.
  EXPECT_EQ(executor->PendingCount(), 1u);
  EXPECT_TRUE(logs().Contains("MainThreadExecutor: boom"));
  Step();
  EXPECT_EQ(ran, (std::vector<int>{1, 3}));
}

}  // namespace
