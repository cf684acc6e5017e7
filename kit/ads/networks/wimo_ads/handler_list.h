#pragma once
// A multicast list of handlers that may be added and removed from any thread
// while it is raised. Each change builds a new list and swaps it in, retried
// when another change came in between; a raise reads the list once and calls
// the handlers in the order they were added, outside any lock. A raise of an
// empty list takes no lock and allocates nothing.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace WimoWORKS::Ads {

template <typename... Args>
class HandlerList {
 public:
  using Handler = std::function<void(Args...)>;
  using Handle = uint64_t;

  HandlerList() = default;
  HandlerList(const HandlerList&) = delete;
  HandlerList& operator=(const HandlerList&) = delete;

  // Never 0; an empty handler is not added and gives 0.
  Handle Add(Handler h) {
    if (!h) return 0;
    const Handle id = next_id_.fetch_add(1, std::memory_order_relaxed) + 1;
    auto entry = std::make_shared<const Handler>(std::move(h));
    Change([&](List& l) { l.push_back({id, entry}); });
    return id;
  }
  // False when no handler has that handle.
  bool Remove(Handle id) {
    bool removed = false;
    Change([&](List& l) {
      removed = false;
      for (auto it = l.end(); it != l.begin();) {
        --it;
        if (it->id == id) {
          l.erase(it);
          removed = true;
          break;
        }
      }
    });
    return removed;
  }
  // The list afterwards holds exactly `h` (nothing for an empty one).
  void Replace(Handler h) {
    auto next = std::make_shared<List>();
    if (h)
      next->push_back({next_id_.fetch_add(1) + 1, std::make_shared<const Handler>(std::move(h))});
    Store(std::move(next));
  }
  void Clear() { Store(nullptr); }

  bool Empty() const { return count_.load(std::memory_order_acquire) == 0; }
  size_t Count() const { return count_.load(std::memory_order_acquire); }

  // Calls each handler of the list as it is now; false when there was none.
  bool Invoke(Args... args) const {
    if (Empty()) return false;
    std::shared_ptr<const List> snapshot = Load();
    if (!snapshot || snapshot->empty()) return false;
    for (const Entry& e : *snapshot) (*e.fn)(args...);
    return true;
  }

 private:
  struct Entry {
    Handle id;
    std::shared_ptr<const Handler> fn;
  };
  using List = std::vector<Entry>;

  std::shared_ptr<const List> Load() const {
    std::lock_guard<std::mutex> lock(mu_);
    return list_;
  }
  void Store(std::shared_ptr<const List> next) {
    std::lock_guard<std::mutex> lock(mu_);
    list_ = std::move(next);
    count_.store(list_ ? list_->size() : 0, std::memory_order_release);
  }
  template <typename Edit>
  void Change(Edit&& edit) {
    for (;;) {
      std::shared_ptr<const List> seen = Load();
      auto next = seen ? std::make_shared<List>(*seen) : std::make_shared<List>();
      edit(*next);
      std::lock_guard<std::mutex> lock(mu_);
      if (list_ != seen) continue;  // changed in between: build again
      list_ = std::move(next);
      count_.store(list_->size(), std::memory_order_release);
      return;
    }
  }

  mutable std::mutex mu_;
  std::shared_ptr<const List> list_;
  std::atomic<size_t> count_{0};
  std::atomic<Handle> next_id_{0};
};

}  // namespace WimoWORKS::Ads
