#pragma once
// How a text is laid out: font, size, weight, colour, alignment in its
// rectangle, wrapping and overflow, line spacing, and the scale from
// interface units to the pixels it is drawn at.

#include <memory>

#include "engine/core/math.h"

namespace engine {

class Font;

enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8
};
enum class FontStyle { Normal = 0, Bold = 1 };
// Wrap breaks lines at the rectangle's width; Overflow lets them run on.
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
// Truncate drops the lines that do not wholly fit the height.
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

struct TextGenerationSettings {
  std::shared_ptr<Font> font;  // the default font when null
  int fontSize = 14;           // interface units
  FontStyle fontStyle = FontStyle::Normal;
  Color color = Color::white();
  bool richText = true;
  TextAnchor textAnchor = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  float lineSpacing = 1.0f;
  Vector2 generationExtents;  // the rectangle's size
  Vector2 pivot{0.5f, 0.5f};  // where the rectangle's origin lies within it
  float scaleFactor = 1.0f;   // pixels per interface unit when drawn
  bool operator==(const TextGenerationSettings&) const = default;
};

}  // namespace engine
