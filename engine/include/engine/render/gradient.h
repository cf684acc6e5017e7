#pragma once
// A colour gradient: colour keys and alpha keys over times 0..1, evaluated
// by linear blending between neighbouring keys.

#include <vector>

#include "engine/core/math.h"

namespace engine {

struct GradientColorKey {
  Color color;
  float time = 0;
};

struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;
};

class Gradient {
 public:
  void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);
  const std::vector<GradientColorKey>& colorKeys() const { return color_keys_; }
  const std::vector<GradientAlphaKey>& alphaKeys() const { return alpha_keys_; }
  // White opaque when there are no keys.
  Color Evaluate(float time) const;

 private:
  std::vector<GradientColorKey> color_keys_;
  std::vector<GradientAlphaKey> alpha_keys_;
};

}  // namespace engine
