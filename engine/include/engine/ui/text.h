#pragma once
// A text label. The layout is cached: it is made again only when the text,
// a setting, the rectangle's size or the drawn scale changes, so setting the
// same text again costs no glyph work. Unrotated text is snapped to whole
// target pixels and drawn at the font's rasterised size.

#include <memory>
#include <string>

#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_generator.h"

namespace engine {

class Text : public Graphic {
 public:
  std::string text;
  std::shared_ptr<Font> font;  // the default font when null
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  bool supportRichText = true;
  float lineSpacing = 1.0f;

  // The width of the longest line, and the height wrapped at the rectangle's width.
  float preferredWidth() const;
  float preferredHeight() const;
  // Settings for a rectangle of `extents` drawn at `scale` pixels per unit.
  TextGenerationSettings GetGenerationSettings(Vector2 extents, float scale = 1.0f) const;
  // The layout last drawn.
  const TextGenerator& cachedTextGenerator() const { return generator_; }
  // Number of layouts made (tests and benchmarks).
  int layoutCount() const { return layouts_; }

  const Texture* mainTexture() const override;
  bool Emit(const Matrix4x4& local_to_target, DrawList& out) override;
  const char* TypeName() const override { return "Text"; }

 private:
  TextGenerator generator_;
  std::string cached_text_;
  TextGenerationSettings cached_settings_;
  bool cached_ = false;
  int layouts_ = 0;
};

}  // namespace engine
