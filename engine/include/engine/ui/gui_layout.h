#pragma once
// Automatic layout for the immediate-mode GUI: inside an area, elements are
// stacked from the top, each as wide as the area and as high as its content;
// flexible space shares out the height that is left. Areas nest; outside
// any area the screen is the area.

#include <string>

#include "engine/ui/gui_style.h"

namespace engine {

class GUILayout {
 public:
  static void BeginArea(const Rect& r);
  static void EndArea();
  static void Label(const std::string& text);
  static void Label(const std::string& text, const GUIStyle& style);
  static void Box(const std::string& text);
  static void Box(const std::string& text, const GUIStyle& style);
  static bool Button(const std::string& text);
  static bool Button(const std::string& text, const GUIStyle& style);
  static void FlexibleSpace();
  static void Space(float pixels);
};

}  // namespace engine
