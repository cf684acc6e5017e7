#pragma once
// What buttons and coin popups know of an item cell: its tap entry and its
// input switch. The cell itself is game::ScrollViewItem (game/activities),
// which derives from this.

#include "engine/core/object.h"

namespace game {

class ScrollViewItemBase : public engine::Component {
 public:
  // Cleared while a popup covers the scene.
  bool inputAllowed = true;

  // The cell's own tap handling, run before its button's.
  virtual void OnClick() {}
  void EnableTouches(bool enable) { inputAllowed = enable; }

  const char* TypeName() const override { return "ScrollViewItemBase"; }
};

}  // namespace game
