#pragma once
// What the play object knows of the lock on its tool: the per-frame call that
// keeps the lock's badge at the object. The lock itself is game::ToolLock
// (game/activities), which derives from this.

#include "engine/core/object.h"

namespace game {

class ToolLockBase : public engine::Component {
 public:
  // Called each frame by the play object after it applied its pose.
  virtual void UpdatePosition() {}

  const char* TypeName() const override { return "ToolLockBase"; }
};

}  // namespace game
