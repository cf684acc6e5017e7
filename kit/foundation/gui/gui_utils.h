#pragma once
// On-screen label helpers for the immediate-mode GUI. Main thread, inside
// the GUI pass.

#include <string>

#include "engine/core/math.h"
#include "kit/foundation/gui/gui_style.h"

namespace WimoWORKS {

class GUIUtils {
 public:
  // Draws the text four times in the outline colour, one unit left, right,
  // down and up, then once in the style's own colour. The style comes back
  // with its text colour as it was.
  static void OutlinedLabel(engine::Rect rect, const std::string& text, GUIStyle& style,
                            engine::Color outline);
};

}  // namespace WimoWORKS
