#pragma once
// A pool of reusable objects for one thread.
//
// Idle objects sit on a stack (last released, first handed out). `Get` pops
// one or makes a new one with the factory and runs `onGet` on it; `Release`
// runs `onRelease` and keeps the object while fewer than `maxCount` are idle,
// else drops it. The pool owns its idle objects; a handed-out object belongs
// to the caller until released.
//
// A pool without a factory, or a release without an item, is a caller's
// mistake: it is logged as an error naming "_objectFactory" or "_item" and
// the call does nothing (a factory-less pool hands out null once it is empty).

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/application.h"

namespace WimoWORKS::Utils {

template <typename T>
class ObjectPool {
 public:
  using Factory = std::function<std::unique_ptr<T>()>;
  using Action = std::function<void(T&)>;

  ObjectPool(Factory objectFactory, Action onGet, Action onRelease, int initialCapacity,
             int maxCount)
      : objectFactory(std::move(objectFactory)),
        onGet(std::move(onGet)),
        onRelease(std::move(onRelease)),
        maxCount(maxCount) {
    if (!this->objectFactory) {
      engine::Debug::LogError("ObjectPool: argument missing: _objectFactory");
      return;
    }
    pool.reserve(static_cast<size_t>(initialCapacity > 0 ? initialCapacity : 4));
    for (int i = 0; i < initialCapacity; ++i) pool.push_back(this->objectFactory());
  }

  int Count() const { return static_cast<int>(pool.size()); }

  std::unique_ptr<T> Get() {
    std::unique_ptr<T> item;
    if (!pool.empty()) {
      item = std::move(pool.back());
      pool.pop_back();
    } else if (objectFactory) {
      item = objectFactory();
    }
    if (item && onGet) onGet(*item);
    return item;
  }

  void Release(std::unique_ptr<T> item) {
    if (!item) {
      engine::Debug::LogError("ObjectPool: argument missing: _item");
      return;
    }
    if (onRelease) onRelease(*item);
    if (Count() < maxCount) pool.push_back(std::move(item));
  }

  void Clear() { pool.clear(); }

 private:
  std::vector<std::unique_ptr<T>> pool;
  Factory objectFactory;
  Action onGet;
  Action onRelease;
  int maxCount;
};

}  // namespace WimoWORKS::Utils
