#pragma once
// The listener list of an interface element (a button's click, a toggle's
// change, ...). Listeners are added and removed by handle; removing all
// listeners during a raise stops the rest of that raise. Main thread only.

#include "engine/core/event.h"

namespace engine {

template <typename... Args>
class UiEvent {
 public:
  using Listener = typename Event<Args...>::Handler;
  EventHandle AddListener(Listener fn) { return event_.Add(std::move(fn)); }
  bool RemoveListener(EventHandle h) { return event_.Remove(h); }
  void RemoveAllListeners() { event_.Clear(); }
  size_t listenerCount() const { return event_.Count(); }
  void Invoke(Args... args) { event_.Invoke(args...); }

 private:
  Event<Args...> event_;
};

}  // namespace engine
