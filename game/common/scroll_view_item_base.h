#pragma once
// An item cell of a menu's scroll area. Only the tap entry its button calls
// and the input switch so far; the cell itself comes later.

#include "engine/core/object.h"

namespace game {

class ScrollViewItem : public engine::Component {
 public:
  // Cleared while a popup covers the scene.
  bool inputAllowed = true;

  // The cell's own tap handling, run before its button's.
  virtual void OnClick() {}

  const char* TypeName() const override { return "ScrollViewItem"; }
};

}  // namespace game
