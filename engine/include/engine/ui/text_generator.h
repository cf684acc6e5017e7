#pragma once
// Lays a text out into glyph quads and measures it.
//
// Units: positions are interface units relative to the rectangle's origin
// (its pivot); glyphs are rasterised at fontSize x scaleFactor pixels, while
// line breaking and measuring use the advances at fontSize, so a text breaks
// the same way at every scale. Lines break at '\n' and, when wrapping, at the
// last blank that fits (a word wider than the line breaks between letters).
// A line is as high as the font's line height times lineSpacing.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/text_generation_settings.h"

namespace engine {

struct GlyphQuad {
  Rect rect;      // interface units, relative to the rectangle's pivot
  RectInt atlas;  // place in the font's atlas (y from the top row)
  Color color;
  Vector2 pixel_origin;  // bitmap's bottom-left in pixels from the pivot
};

class TextGenerator {
 public:
  // Lays out `text`; false when there is no font to draw with.
  bool Populate(const std::string& text, const TextGenerationSettings& settings);
  const std::vector<GlyphQuad>& quads() const { return quads_; }
  int lineCount() const { return line_count_; }
  // Size of the laid-out block in units (before truncation).
  Vector2 extents() const { return extents_; }
  int atlasGeneration() const { return atlas_generation_; }

  // The width of the longest line without wrapping.
  static float GetPreferredWidth(const std::string& text, const TextGenerationSettings& settings);
  // The height of the text wrapped at generationExtents.x (when wrapping).
  static float GetPreferredHeight(const std::string& text, const TextGenerationSettings& settings);

 private:
  std::vector<GlyphQuad> quads_;
  int line_count_ = 0;
  Vector2 extents_;
  int atlas_generation_ = 0;
};

}  // namespace engine
