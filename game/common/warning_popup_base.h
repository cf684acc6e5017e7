#pragma once
// What the templates know of the no-videos warning: showing and closing it.
// The warning itself is game::WarningPopup (game/activities), which derives
// from this.

#include "engine/core/object.h"

namespace game {

class WarningPopupBase : public engine::Component {
 public:
  virtual void ShowWarning(bool show) { (void)show; }

  // The scene's first warning, or null.
  static WarningPopupBase* First() {
    return engine::SceneObject::FindObjectOfType<WarningPopupBase>();
  }

  const char* TypeName() const override { return "WarningPopupBase"; }
};

}  // namespace game
