/*
 * Moves messages from the sending thread to the main-thread executor and parks them in a
 * process-wide queue while there is none. Send and DeliverEarlyMessages hold the same mutex around
 * the executor lookup and the hand-over, which is what keeps the order between them.
 */
#include "kit/foundation/tools/i_vexa_listener.h"

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <utility>

#include "engine/java/java_bridge.h"
#include "kit/foundation/executor/main_thread_executor.h"
#include "kit/foundation/tools/utils.h"

namespace WimoWORKS::Tools {

namespace {

// Never destroyed: the library's thread may still send while the process ends.
struct EarlyQueue {
  std::mutex mu;
  std::deque<std::function<void()>> actions;
  std::atomic<size_t> count{0};
};
EarlyQueue& Early() {
  static EarlyQueue* q = new EarlyQueue;
  return *q;
}

}  // namespace

IVexaListener::IVexaListener(Listener listener)
    : engine::JavaProxy(Utils::LISTENER_INTERFACE), listener(std::move(listener)) {
  On("sendToVexa", [this](const std::vector<engine::JavaValue>& args) -> engine::JavaResult {
    // Exactly one argument is accepted, a string or null; any other call is answered with a Java
    // exception.
    if (args.size() != 1 || (!args[0].IsNull() && args[0].kind() != engine::JavaKind::String))
      return engine::JavaException{"java.lang.NoSuchMethodError", "sendToVexa(String)"};
    Send(args[0].AsString());
    return {};
  });
}

void IVexaListener::Send(const std::string& data) {
  // The proxy stays alive until its message has been delivered.
  auto self = std::static_pointer_cast<IVexaListener>(shared_from_this());
  std::function<void()> action = [self, data] {
    if (self->listener) self->listener(data);
  };
  EarlyQueue& q = Early();
  std::lock_guard<std::mutex> lock(q.mu);
  MainThreadExecutor* executor = MainThreadExecutor::Instance();
  // Having an executor is not enough: while older messages are parked, a new one lines up behind
  // them until DeliverEarlyMessages has emptied the queue.
  if (executor && q.actions.empty()) {
    executor->Execute(std::move(action));
    return;
  }
  q.actions.push_back(std::move(action));
  q.count.store(q.actions.size(), std::memory_order_release);
}

void IVexaListener::DeliverEarlyMessages() {
  EarlyQueue& q = Early();
  // The count mirrors the queue's size so that a call with nothing parked skips the mutex; a
  // message parked just after this read waits for the next call.
  if (q.count.load(std::memory_order_acquire) == 0) return;
  std::lock_guard<std::mutex> lock(q.mu);
  MainThreadExecutor* executor = MainThreadExecutor::Instance();
  if (!executor) return;
  for (auto& action : q.actions) executor->Execute(std::move(action));
  q.actions.clear();
  q.count.store(0, std::memory_order_release);
}

size_t IVexaListener::EarlyMessageCount() {
  return Early().count.load(std::memory_order_acquire);
}

}  // namespace WimoWORKS::Tools
