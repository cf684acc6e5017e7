#pragma once
// What the map's arrows ask of the map scene's template, which sits above
// them: whether the map scrolls, and keeping its camera within bounds. The
// map template registers itself while it lives. Main thread.

#include "engine/core/static_reset.h"

namespace game {

class MapView {
 public:
  virtual bool IsScrollable() const = 0;
  virtual void ClampCameraPos() = 0;

  // The living map template, or null.
  static MapView* current() { return current_; }
  static void SetCurrent(MapView* map) { current_ = map; }
  static void Clear(MapView* map) {
    if (current_ == map) current_ = nullptr;
  }
  static void Reset() { current_ = nullptr; }
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);

 protected:
  ~MapView() = default;

 private:
  static inline MapView* current_ = nullptr;
};

}  // namespace game
