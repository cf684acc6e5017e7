#pragma once
// Sets its canvas's scale factor: a constant one, or one that grows with the
// screen against a reference resolution. MatchWidthOrHeight blends the
// width and height ratios in log space (`matchWidthOrHeight` 0 = width,
// 1 = height); Expand takes the smaller ratio, Shrink the larger.

#include "engine/core/object.h"

namespace engine {

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

class CanvasScaler : public Component {
 public:
  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1.0f;
  Vector2 referenceResolution{800, 600};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.0f;
  float referencePixelsPerUnit = 100.0f;

  // The canvas scale factor for a screen of `screen` pixels.
  float ComputeScaleFactor(Vector2 screen) const;
  const char* TypeName() const override { return "CanvasScaler"; }
};

}  // namespace engine
