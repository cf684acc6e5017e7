#pragma once
// The tints of a Selectable's target graphic in its states.

#include "engine/core/math.h"

namespace engine {

struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78431374f, 0.78431374f, 0.78431374f, 1};
  Color disabledColor{0.78431374f, 0.78431374f, 0.78431374f, 0.5f};
  float colorMultiplier = 1.0f;
  bool operator==(const ColorBlock&) const = default;
};

}  // namespace engine
