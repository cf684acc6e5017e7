#pragma once
// A handler added to an event, removed again when the holder goes (or on
// Reset). Components keep one per subscription so that no destroyed
// component is ever called.

#include <functional>
#include <utility>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/ui_event.h"

namespace WimoWORKS {

class ScopedConnection {
 public:
  ScopedConnection() = default;
  ScopedConnection(const ScopedConnection&) = delete;
  ScopedConnection& operator=(const ScopedConnection&) = delete;
  ScopedConnection(ScopedConnection&& o) noexcept : remove_(std::move(o.remove_)) {
    o.remove_ = nullptr;
  }
  ScopedConnection& operator=(ScopedConnection&& o) noexcept {
    if (this != &o) {
      Reset();
      remove_ = std::move(o.remove_);
      o.remove_ = nullptr;
    }
    return *this;
  }
  ~ScopedConnection() { Reset(); }

  // An event that outlives the holder (a static one).
  template <typename... A>
  static ScopedConnection To(engine::Event<A...>& event,
                             typename engine::Event<A...>::Handler handler) {
    ScopedConnection c;
    const engine::EventHandle h = event.Add(std::move(handler));
    c.remove_ = [&event, h] { event.Remove(h); };
    return c;
  }
  // An event of another object; nothing to remove once that object is gone.
  template <typename O, typename... A>
  static ScopedConnection To(O* owner, engine::Event<A...> O::*event,
                             typename engine::Event<A...>::Handler handler) {
    ScopedConnection c;
    if (!owner) return c;
    const engine::EventHandle h = (owner->*event).Add(std::move(handler));
    engine::Ref<O> ref(owner);
    c.remove_ = [ref, event, h] {
      if (O* o = ref.get()) (o->*event).Remove(h);
    };
    return c;
  }
  // A listener of an interface element's event.
  template <typename O, typename... A>
  static ScopedConnection To(O* owner, engine::UiEvent<A...> O::*event,
                             typename engine::UiEvent<A...>::Listener handler) {
    ScopedConnection c;
    if (!owner) return c;
    const engine::EventHandle h = (owner->*event).AddListener(std::move(handler));
    engine::Ref<O> ref(owner);
    c.remove_ = [ref, event, h] {
      if (O* o = ref.get()) (o->*event).RemoveListener(h);
    };
    return c;
  }

  bool connected() const { return static_cast<bool>(remove_); }
  void Reset() {
    if (remove_) {
      auto remove = std::move(remove_);
      remove_ = nullptr;
      remove();
    }
  }

 private:
  std::function<void()> remove_;
};

}  // namespace WimoWORKS
