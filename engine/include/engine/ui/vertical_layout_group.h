#pragma once
// Stacks the active children (with a RectTransform, not ignoring layout)
// from the top down inside `padding`, `spacing` apart, anchored to the top
// left. With childControlHeight each child gets its preferred height (its
// LayoutElement's, else its Text's, else its own group's; else it keeps its
// height); with childControlWidth and childForceExpandWidth it gets the
// whole inner width. `childAlignment` places the stack when it is narrower
// or shorter than the rectangle. Laid out every frame before hits and
// drawing, and at once by SetLayout.

#include "engine/core/object.h"
#include "engine/ui/rect_offset.h"
#include "engine/ui/text_generation_settings.h"

namespace engine {

class RectTransform;

class VerticalLayoutGroup : public Component {
 public:
  RectOffset padding;
  float spacing = 0;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  bool childControlWidth = true;
  bool childControlHeight = true;
  bool childForceExpandWidth = true;

  // The height the children need, padding included.
  float preferredHeight() const;
  float preferredWidth() const;
  void SetLayout();
  const char* TypeName() const override { return "VerticalLayoutGroup"; }

  // The preferred size of an element along an axis (0 x, 1 y) as groups see it.
  static float PreferredSize(RectTransform* rt, int axis);
};

}  // namespace engine
