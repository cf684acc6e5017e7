#pragma once
// The styles the immediate-mode GUI uses when none is given.

#include "engine/ui/gui_style.h"

namespace engine {

struct GUISkin {
  GUIStyle label;
  GUIStyle box;
  GUIStyle button;
  static GUISkin MakeDefault();
};

}  // namespace engine
