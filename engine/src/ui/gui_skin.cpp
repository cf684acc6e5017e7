/*
 * Builds the default skin: wrapping labels, a half-transparent black box with text at the top
 * centre, and centred buttons that darken while held.
 */
#include "engine/ui/gui_skin.h"

namespace engine {

GUISkin GUISkin::MakeDefault() {
  GUISkin s;
  s.label.wordWrap = true;
  s.box.normal.background = {0, 0, 0, 0.5f};
  s.box.alignment = TextAnchor::UpperCenter;
  s.box.padding = {4, 4, 4, 4};
  s.button.normal.background = {0.3f, 0.3f, 0.3f, 0.9f};
  s.button.active.background = {0.18f, 0.18f, 0.18f, 0.95f};
  s.button.alignment = TextAnchor::MiddleCenter;
  s.button.padding = {6, 6, 3, 3};
  return s;
}

}  // namespace engine
