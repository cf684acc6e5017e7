#pragma once
// Multicast event. Handlers are added and removed by handle; adding or
// removing while the event is being raised is safe: a handler removed during
// the raise is not called afterwards, one added during it is called from the
// next raise on. Not thread-safe: raise and change it on one thread.
//
// Subscribe gives a Subscription that removes the handler when it goes out
// of scope: the form to use for a component or a test that listens to a
// static event, so no handler outlives what it captured.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

using EventHandle = uint64_t;

// Owns one handler of an event: removes it on destruction or Reset. Move-only.
// An event that is gone first (a member event of a destroyed object) is
// noticed, and nothing is removed then.
class [[nodiscard]] Subscription {
 public:
  Subscription() = default;
  Subscription(std::weak_ptr<void> event_alive, std::function<void()> remove)
      : alive_(std::move(event_alive)), remove_(std::move(remove)) {}
  Subscription(Subscription&& o) noexcept
      : alive_(std::move(o.alive_)), remove_(std::exchange(o.remove_, nullptr)) {}
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      Reset();
      alive_ = std::move(o.alive_);
      remove_ = std::exchange(o.remove_, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  // Removes the handler now (no-op when empty).
  void Reset() {
    auto remove = std::exchange(remove_, nullptr);
    if (remove && !alive_.expired()) remove();
    alive_.reset();
  }
  // Whether it still holds a handler of a live event.
  explicit operator bool() const { return remove_ && !alive_.expired(); }

 private:
  std::weak_ptr<void> alive_;
  std::function<void()> remove_;
};

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  // A copy has the handlers but not the subscriptions of the original; a
  // moved event takes its subscriptions along.
  Event(const Event& o) : entries_(o.entries_), next_id_(o.next_id_) {}
  Event& operator=(const Event& o) {
    entries_ = o.entries_;
    next_id_ = o.next_id_;
    self_.reset();
    return *this;
  }
  Event(Event&& o) noexcept
      : entries_(std::move(o.entries_)), next_id_(o.next_id_), self_(std::move(o.self_)) {
    if (self_) *self_ = this;
  }
  Event& operator=(Event&& o) noexcept {
    if (this != &o) {
      entries_ = std::move(o.entries_);
      next_id_ = o.next_id_;
      self_ = std::move(o.self_);
      if (self_) *self_ = this;
    }
    return *this;
  }

  EventHandle Add(Handler h) {
    EventHandle id = ++next_id_;
    entries_.push_back({id, std::move(h), false});
    return id;
  }
  // Adds a handler that stays while the returned subscription lives.
  Subscription Subscribe(Handler h) {
    if (!self_) self_ = std::make_shared<Event*>(this);
    EventHandle id = Add(std::move(h));
    std::weak_ptr<Event*> self = self_;
    return Subscription(self_, [self, id] {
      if (auto event = self.lock()) (*event)->Remove(id);
    });
  }
  // Operator form for brevity at call sites: `ev += fn`.
  EventHandle operator+=(Handler h) { return Add(std::move(h)); }

  bool Remove(EventHandle id) {
    for (auto& e : entries_) {
      if (e.id == id && !e.removed) {
        e.removed = true;
        if (depth_ == 0) Compact();
        return true;
      }
    }
    return false;
  }
  void Clear() {
    for (auto& e : entries_) e.removed = true;
    if (depth_ == 0) entries_.clear();
  }
  size_t Count() const {
    size_t n = 0;
    for (auto& e : entries_) n += e.removed ? 0 : 1;
    return n;
  }
  bool Empty() const { return Count() == 0; }

  void Invoke(Args... args) {
    RaiseScope scope(*this);
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
      if (entries_[i].removed) continue;
      // Copy: the handler may remove itself (and the vector may grow) while it runs.
      Handler h = entries_[i].fn;
      h(args...);
    }
  }
  void operator()(Args... args) { Invoke(args...); }

  // Like Invoke, but a handler that throws does not stop the others: each
  // exception is handed to `on_error` with its message, and the raise goes on.
  template <typename OnError>
  void InvokeCatching(OnError&& on_error, Args... args) {
    RaiseScope scope(*this);
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
      if (entries_[i].removed) continue;
      Handler h = entries_[i].fn;
      try {
        h(args...);
      } catch (const std::exception& e) {
        on_error(std::string(e.what()));
      } catch (...) {
        on_error(std::string("unknown exception"));
      }
    }
  }

 private:
  struct Entry {
    EventHandle id;
    Handler fn;
    bool removed;
  };
  // Keeps the raise depth right also when a handler throws.
  struct RaiseScope {
    explicit RaiseScope(Event& e) : event(e) { ++event.depth_; }
    ~RaiseScope() {
      if (--event.depth_ == 0) event.Compact();
    }
    Event& event;
  };
  void Compact() {
    std::erase_if(entries_, [](const Entry& e) { return e.removed; });
  }
  std::vector<Entry> entries_;
  EventHandle next_id_ = 0;
  int depth_ = 0;
  // Where this event lives, for its subscriptions; made by the first Subscribe.
  std::shared_ptr<Event*> self_;
};

}  // namespace engine

#include <mutex>

namespace engine {

// An event that may be raised on any thread. Handlers run on the raising
// thread, outside the lock; one removed before a raise starts is not called.
template <typename... Args>
class ThreadSafeEvent {
 public:
  using Handler = std::function<void(Args...)>;
  EventHandle Add(Handler h) {
    std::lock_guard<std::mutex> lock(mu_);
    EventHandle id = ++next_id_;
    auto next = std::make_shared<std::vector<Entry>>(*entries_);
    next->push_back({id, std::make_shared<Handler>(std::move(h))});
    entries_ = std::move(next);
    return id;
  }
  // Adds a handler that stays while the returned subscription lives; the
  // subscription is dropped on the thread that owns the event's lifetime.
  Subscription Subscribe(Handler h) {
    EventHandle id = Add(std::move(h));
    return Subscription(alive_, [this, id] { Remove(id); });
  }
  bool Remove(EventHandle id) {
    std::lock_guard<std::mutex> lock(mu_);
    auto next = std::make_shared<std::vector<Entry>>(*entries_);
    size_t before = next->size();
    std::erase_if(*next, [id](const Entry& e) { return e.id == id; });
    bool removed = next->size() != before;
    entries_ = std::move(next);
    return removed;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(mu_);
    entries_ = std::make_shared<std::vector<Entry>>();
  }
  void Invoke(Args... args) {
    std::shared_ptr<const std::vector<Entry>> snapshot;
    {
      std::lock_guard<std::mutex> lock(mu_);
      snapshot = entries_;
    }
    for (const auto& e : *snapshot) (*e.fn)(args...);
  }

 private:
  struct Entry {
    EventHandle id;
    std::shared_ptr<Handler> fn;
  };
  std::mutex mu_;
  std::shared_ptr<const std::vector<Entry>> entries_ = std::make_shared<std::vector<Entry>>();
  EventHandle next_id_ = 0;
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace engine
