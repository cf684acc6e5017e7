#pragma once
// An item cell of a menu's scroll area. Only the tap entry its button calls
// so far; the cell itself comes later.

#include "engine/core/object.h"

namespace game {

class ScrollViewItem : public engine::Component {
 public:
  // The cell's own tap handling, run before its button's.
  virtual void OnClick() {}

  const char* TypeName() const override { return "ScrollViewItem"; }
};

}  // namespace game
