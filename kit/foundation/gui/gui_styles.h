#pragma once
// Ready-made label styles. Main thread.

#include "kit/foundation/gui/gui_style.h"

namespace WimoWORKS {

class GUIStyles {
 public:
  // The skin's label style in bold at size 24, made on first use.
  static GUIStyle& label_bold_24();
};

}  // namespace WimoWORKS
