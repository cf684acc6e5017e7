#pragma once
// Reserves rectangles in the current GUILayout area (see gui_layout.h).

#include <string>

#include "engine/ui/gui_style.h"

namespace engine {

class GUILayoutUtility {
 public:
  // A rectangle for `text` drawn in `style` (as wide as the area).
  static Rect GetRect(const std::string& text, const GUIStyle& style);
  // A rectangle of the given height (as wide as the area).
  static Rect GetRect(float width, float height);
  // A rectangle that takes a share of the height left over.
  static Rect GetFlexibleRect();
};

}  // namespace engine
