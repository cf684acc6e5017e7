#pragma once
// Hands actions from any thread to the main thread.
//
// `Init` (run by an after-first-scene start-up hook, see RegisterStartupHook)
// makes a hidden object "[MainThreadExecutor]" that survives scene loads and
// stores its executor in `Instance()`. `Execute` may be called from any
// thread; each frame the executor runs every queued action on the main
// thread in queue order, including actions queued while it drains. The
// queue's lock is held only to add or take one action, never while an action
// runs, so an action may queue more. An action that throws is logged and ends
// the drain; the actions behind it run next frame.

#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

#include "engine/core/object.h"
#include "engine/core/static_reset.h"

namespace WimoWORKS {

class MainThreadExecutor : public engine::Component {
 public:
  // Back to the state at process start (registered for the test world).
  static void Reset();
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);
  // Hide-and-don't-save flags of the executor's object.
  static constexpr int kHideFlags = 61;
  static constexpr const char* kObjectName = "[MainThreadExecutor]";
  static constexpr const char* kStartupHookName = "MainThreadExecutor.Init";

  // The executor made by Init; null before it and after it is destroyed.
  // Readable from any thread.
  static MainThreadExecutor* Instance() { return instance_.load(std::memory_order_acquire); }
  static void SetInstance(MainThreadExecutor* e) { instance_.store(e, std::memory_order_release); }

  // Creates the executor's object and component. Main thread.
  static MainThreadExecutor* Init();
  // Adds the after-first-scene start-up hook that runs Init.
  static void RegisterStartupHook();

  // Queues an action for the main thread. Any thread.
  void Execute(std::function<void()> action);
  // Actions queued and not yet taken. Any thread.
  size_t PendingCount() const { return pending_.load(std::memory_order_acquire); }

  // Drains the queue as described above. Main thread.
  void Update() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "MainThreadExecutor"; }

 private:
  static inline std::atomic<MainThreadExecutor*> instance_{nullptr};
  std::mutex mu_;
  std::deque<std::function<void()>> actions_;
  std::atomic<size_t> pending_{0};
};

}  // namespace WimoWORKS
