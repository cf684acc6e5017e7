/*
 * Moves actions from a mutex-guarded deque into the frame update. Execute adds under the lock and
 * raises an atomic count; Update polls that count first, so a frame with nothing queued never
 * takes the lock.
 */
#include "kit/foundation/executor/main_thread_executor.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/core/application.h"
#include "engine/core/world.h"

namespace WimoWORKS {

MainThreadExecutor* MainThreadExecutor::Init() {
  engine::SceneObject* obj = engine::SceneObject::Create(kObjectName);
  if (engine::World* w = engine::World::Current()) w->MoveToScene(obj, -1);  // kept across loads
  auto* executor = obj->AddComponent<MainThreadExecutor>();
  SetInstance(executor);
  return executor;
}

void MainThreadExecutor::RegisterStartupHook() {
  engine::Application::AddStartupHook(engine::StartupStage::AfterFirstSceneLoad, kStartupHookName,
                                      [] { Init(); });
}

void MainThreadExecutor::Execute(std::function<void()> action) {
  std::lock_guard<std::mutex> lock(mu_);
  actions_.push_back(std::move(action));
  pending_.fetch_add(1, std::memory_order_release);
}

void MainThreadExecutor::Update() {
  while (pending_.load(std::memory_order_acquire) > 0) {
    std::function<void()> action;
    {
      std::lock_guard<std::mutex> lock(mu_);
      if (actions_.empty()) break;
      action = std::move(actions_.front());
      actions_.pop_front();
      // The count changes under the same lock as the deque, so the two agree whenever the lock is
      // free.
      pending_.fetch_sub(1, std::memory_order_release);
    }
    // Calling an empty function would throw and end the drain, so it is skipped.
    if (!action) continue;
    try {
      action();
    } catch (const std::exception& e) {
      engine::Debug::LogException(std::string("MainThreadExecutor: ") + e.what());
      return;
    } catch (...) {
      engine::Debug::LogException("MainThreadExecutor: unknown exception");
      return;
    }
  }
}

void MainThreadExecutor::OnDestroy() {
  MainThreadExecutor* self = this;
  // Clears the pointer only while it still names this executor; if Init has stored another one
  // since, the exchange fails and that one stays.
  instance_.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}

void MainThreadExecutor::Reset() {
  instance_ = nullptr;
}

}  // namespace WimoWORKS
