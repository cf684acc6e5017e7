/*
 * Translates a style into text generator settings and measures text with them, adding the padding
 * to each result.
 */
#include "engine/ui/gui_style.h"

#include "engine/ui/font.h"
#include "engine/ui/text_generator.h"

namespace engine {

TextGenerationSettings GUIStyle::Settings(Vector2 extents) const {
  TextGenerationSettings s;
  s.font = font;
  s.fontSize = effectiveFontSize();
  s.fontStyle = fontStyle;
  s.color = normal.textColor;
  s.textAnchor = alignment;
  s.horizontalOverflow = wordWrap ? HorizontalWrapMode::Wrap : HorizontalWrapMode::Overflow;
  s.verticalOverflow = VerticalWrapMode::Overflow;
  s.generationExtents = extents;
  s.pivot = {0, 0};
  return s;
}

namespace {
float OneLine(const GUIStyle& st) {
  Font* f = st.font ? st.font.get() : Font::Default().get();
  return f->Metrics(st.effectiveFontSize(), st.fontStyle == FontStyle::Bold).line_height;
}
}  // namespace

Vector2 GUIStyle::CalcSize(const std::string& text) const {
  TextGenerationSettings s = Settings({0, 0});
  // The natural width is wanted, so wrapping is turned off even for a style that wraps.
  s.horizontalOverflow = HorizontalWrapMode::Overflow;
  const float w = TextGenerator::GetPreferredWidth(text, s);
  // At least one line high, so empty text still takes up space.
  const float h = std::max(TextGenerator::GetPreferredHeight(text, s), OneLine(*this));
  return {w + float(padding.horizontal()), h + float(padding.vertical())};
}

float GUIStyle::CalcHeight(const std::string& text, float width) const {
  // Text wraps inside the padding: a width of 200 with 12 of horizontal padding leaves 188. A
  // width smaller than the padding counts as zero.
  const TextGenerationSettings s =
      Settings({std::max(0.0f, width - float(padding.horizontal())), 0});
  const float h = std::max(TextGenerator::GetPreferredHeight(text, s), OneLine(*this));
  return h + float(padding.vertical());
}

}  // namespace engine
