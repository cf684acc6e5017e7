/*
 * Builds the style from the skin in force at the first call; changes through the reference stay.
 */
#include "kit/foundation/gui/gui_styles.h"

#include "kit/foundation/gui/immediate_gui.h"

namespace WimoWORKS {

GUIStyle& GUIStyles::label_bold_24() {
  static GUIStyle style = [] {
    GUIStyle s = ImmediateGUI::SkinLabelStyle();
    s.fontStyle = FontStyle::Bold;
    s.fontSize = 24;
    return s;
  }();
  return style;
}

}  // namespace WimoWORKS
