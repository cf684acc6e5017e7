#pragma once
// Sizes a layout group gives this element instead of its own (values below
// zero are unset); `ignoreLayout` keeps it out of its parent's group.

#include "engine/core/object.h"

namespace engine {

class LayoutElement : public Component {
 public:
  bool ignoreLayout = false;
  float preferredWidth = -1;
  float preferredHeight = -1;
  const char* TypeName() const override { return "LayoutElement"; }
};

}  // namespace engine
