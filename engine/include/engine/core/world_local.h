#pragma once
// Per-world state of an engine module (the physics scene, the pointer state,
// ...). `Get()` returns the state of the current world, making it with
// `T(World&)` on first use. The world keeps the state alive through a phase
// handler that holds it, so the state goes when its world goes, after every
// object of that world has been destroyed. T's destructor must not call back
// into the world. Main thread only.

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/world.h"

namespace engine {

template <typename T>
class WorldLocal {
 public:
  T* Get() {
    World* w = World::Current();
    if (!w) return nullptr;
    for (auto it = entries_.begin(); it != entries_.end();) {
      std::shared_ptr<T> s = it->state.lock();
      if (!s) {
        it = entries_.erase(it);
        continue;
      }
      if (it->world == w) return s.get();
      ++it;
    }
    auto made = std::make_shared<T>(*w);
    w->AddPhaseHandler(FramePhase::Gui, [keep = made] {});
    entries_.push_back({w, made});
    return made.get();
  }
  // The state of the current world if it has been made, else null.
  T* Find() const {
    World* w = World::Current();
    for (auto& e : entries_)
      if (e.world == w)
        if (auto s = e.state.lock()) return s.get();
    return nullptr;
  }

 private:
  struct Entry {
    World* world;
    std::weak_ptr<T> state;
  };
  std::vector<Entry> entries_;
};

}  // namespace engine
