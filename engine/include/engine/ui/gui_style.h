#pragma once
// How the immediate-mode GUI draws a piece of text: font, size (0 = 14),
// weight, colour, alignment, wrapping, padding and the background drawn
// behind boxes and buttons. Sizes are screen pixels.

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/ui/rect_offset.h"
#include "engine/ui/text_generation_settings.h"

namespace engine {

class Font;

struct GUIStyleState {
  Color textColor = Color::white();
  Color background = Color::clear();
};

class GUIStyle {
 public:
  static constexpr int kDefaultFontSize = 14;
  GUIStyleState normal;
  GUIStyleState active;  // a button while pressed
  std::shared_ptr<Font> font;
  int fontSize = 0;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wordWrap = false;
  RectOffset padding;

  int effectiveFontSize() const { return fontSize > 0 ? fontSize : kDefaultFontSize; }
  // Size of the text on one line (per '\n'), padding included.
  Vector2 CalcSize(const std::string& text) const;
  // Height of the text wrapped at `width` (when wordWrap), padding included.
  float CalcHeight(const std::string& text, float width) const;
  TextGenerationSettings Settings(Vector2 extents) const;
};

}  // namespace engine
