#pragma once
// A hold-to-scroll arrow of an item menu (a play object). While pressed it
// moves its scroll area's content along y by `currentSpeed` x frame time and
// speeds up by `movingSpeedAcceleration` every frame (not per second). An
// arrow whose name ends with "up_btn" moves the content towards the list's
// start (both values change sign at the first frame). Main thread.

#include "engine/core/object.h"
#include "engine/ui/scroll_rect.h"

namespace game {

class ScrollViewArrow : public engine::Component {
 public:
  float movingSpeed = 350;
  float movingSpeedAcceleration = 10;
  engine::Ref<engine::ScrollRect> scrollRect;
  bool pressed = false;
  float currentSpeed = 0;

  void AssignScrollRect(engine::ScrollRect* rect) { scrollRect = rect; }
  bool IsPressed() const { return pressed; }

  void Start() override;
  void OnMouseDown() override;
  void OnMouseUp() override;
  void Update() override;
  const char* TypeName() const override { return "ScrollViewArrow"; }
};

}  // namespace game
