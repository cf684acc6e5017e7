/*
 * Fakes a text outline by drawing shifted copies under the real label, borrowing the caller's
 * style for the colour.
 */
#include "kit/foundation/gui/gui_utils.h"

#include "kit/foundation/gui/immediate_gui.h"

namespace WimoWORKS {

void GUIUtils::OutlinedLabel(engine::Rect rect, const std::string& text, GUIStyle& style,
                             engine::Color outline) {
  const engine::Color own = style.normal.textColor;
  style.normal.textColor = outline;
  const float offsets[4][2] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
  for (const auto& o : offsets) {
    engine::Rect moved = rect;
    moved.x += o[0];
    moved.y += o[1];
    ImmediateGUI::Label(moved, text, style);
  }
  style.normal.textColor = own;
  // Drawn last to lie on top: for a rect at (10, 20) the copies sit at (9, 20), (11, 20), (10, 21)
  // and (10, 19).
  ImmediateGUI::Label(rect, text, style);
}

}  // namespace WimoWORKS
