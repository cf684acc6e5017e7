#pragma once
// The look of an immediate-mode label: font style, size and text colour.
// The kit's own record until the engine's immediate-mode GUI offers one.

#include <string>

#include "engine/core/math.h"

namespace WimoWORKS {

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

struct GUIStyleState {
  engine::Color textColor = engine::Color::white();
  bool operator==(const GUIStyleState&) const = default;
};

class GUIStyle {
 public:
  std::string name = "label";
  GUIStyleState normal;
  FontStyle fontStyle = FontStyle::Normal;
  int fontSize = 0;  // 0: the skin's default size
  bool operator==(const GUIStyle&) const = default;
};

}  // namespace WimoWORKS
