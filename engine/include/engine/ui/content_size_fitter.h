#pragma once
// Sizes its rectangle to its content's preferred size (its layout group's
// or its Text's) along the axes set to PreferredSize; every frame before
// hits and drawing, and at once by SetLayout.

#include "engine/core/object.h"

namespace engine {

enum class FitMode { Unconstrained = 0, PreferredSize = 2 };

class ContentSizeFitter : public Component {
 public:
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
  void SetLayout();
  const char* TypeName() const override { return "ContentSizeFitter"; }
};

}  // namespace engine
