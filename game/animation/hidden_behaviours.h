#pragma once
// Remembers, on a hidden object, the behaviours that "hide" switched off, so
// that showing the object again switches on those and no others.

#include <vector>

#include "engine/core/object.h"

namespace game {

class HiddenBehaviours : public engine::Component {
 public:
  const char* TypeName() const override { return "HiddenBehaviours"; }
  std::vector<engine::Ref<engine::Component>> disabled;
};

}  // namespace game
