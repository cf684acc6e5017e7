#pragma once
// What a component implements to get the pointer's interface events. The
// events go to the nearest handler at or above the topmost raycast target
// under the pointer: down, up and click to one that asks for them, drags to
// the nearest one that asks for drags. A press becomes a drag once it has
// moved `kDragThreshold` pixels; when the drag handler is not the pressed
// one, the press is cancelled (up without a click). A click needs the release
// over the same handler. Selection follows presses: pressing another
// element (or nothing) deselects the selected one.

#include "engine/core/math.h"

namespace engine {

struct PointerEventData {
  Vector2 position;       // screen pixels
  Vector2 pressPosition;  // where the press began
  Vector2 delta;          // movement this frame
};

class PointerHandler {
 public:
  enum : int { kDown = 1, kUp = 2, kClick = 4, kDrag = 8, kSelect = 16 };
  static constexpr float kDragThreshold = 10.0f;
  virtual ~PointerHandler() = default;
  // Which events it wants (a mask of the values above).
  virtual int pointerEvents() const = 0;
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  virtual void OnPointerClick(const PointerEventData&) {}
  virtual void OnBeginDrag(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) {}
  virtual void OnEndDrag(const PointerEventData&) {}
  virtual void OnSelect() {}
  virtual void OnDeselect() {}
};

}  // namespace engine
