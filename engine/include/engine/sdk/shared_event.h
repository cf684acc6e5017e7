#pragma once
// An event that may be raised on any thread while handlers come and go on
// another. A handler removed while a raise runs may still be called by that
// raise, so handlers must not reach objects that may be gone.

#include <cstddef>
#include <functional>
#include <mutex>
#include <utility>

#include "engine/core/event.h"

namespace engine::sdk {

template <typename... Args>
class SharedEvent {
 public:
  EventHandle Add(std::function<void(Args...)> fn) {
    std::lock_guard<std::mutex> lock(mu_);
    return event_.Add(std::move(fn));
  }
  bool Remove(EventHandle id) {
    std::lock_guard<std::mutex> lock(mu_);
    return event_.Remove(id);
  }
  size_t Count() const {
    std::lock_guard<std::mutex> lock(mu_);
    return event_.Count();
  }
  void Invoke(Args... args) {
    Event<Args...> copy;
    {
      std::lock_guard<std::mutex> lock(mu_);
      copy = event_;
    }
    copy.Invoke(args...);
  }

 private:
  mutable std::mutex mu_;
  Event<Args...> event_;
};

}  // namespace engine::sdk
