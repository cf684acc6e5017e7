/*
 * Works out how many pixels one canvas unit covers, from a fixed factor or from the screen's ratio
 * to a reference resolution, with 1 for unusable sizes.
 */
#include "engine/ui/canvas_scaler.h"

#include <cmath>

namespace engine {

float CanvasScaler::ComputeScaleFactor(Vector2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
    return 1.0f;
  const float rw = screen.x / referenceResolution.x, rh = screen.y / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
      return std::min(rw, rh);
    case ScreenMatchMode::Shrink:
      return std::max(rw, rh);
    case ScreenMatchMode::MatchWidthOrHeight:
    default: {
      const float t = Mathf::Clamp01(matchWidthOrHeight);
      // Blending logarithms treats doubling and halving evenly: ratios 2 and 0.5 at t = 0.5 give
      // 1, not 1.25.
      return std::exp2(std::log2(rw) * (1 - t) + std::log2(rh) * t);
    }
  }
}

}  // namespace engine
