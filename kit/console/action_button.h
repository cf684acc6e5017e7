#pragma once
// The hidden tap area of the console. Each frame it looks whether the
// primary pointer was pressed: inside its screen rectangle the shared count
// grows, anywhere else it starts again at 0. Main thread.

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"

namespace WimoWORKS {

class ActionButton : public engine::Component {
 public:
  // Consecutive presses inside an action area.
  static inline int ActionCounted = 0;
  static void Reset() { ActionCounted = 0; }

  engine::Ref<engine::RectTransform> rect_transform;

  void Start() override;
  void Update() override;
  // The cached screen rectangle (pixels from the bottom-left corner).
  engine::Rect screenRect() const { return screen_rect_; }
  const char* TypeName() const override { return "ActionButton"; }

 private:
  void CacheRect();
  engine::Rect screen_rect_;
};

}  // namespace WimoWORKS
