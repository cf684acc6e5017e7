#pragma once
// The coin or rewarded-ad lock of a tool or play object. Only the per-frame
// call of its play object so far; the lock itself comes later.

#include "engine/core/object.h"

namespace game {

class ToolLock : public engine::Component {
 public:
  // Called each frame by the play object after it applied its pose; keeps
  // the lock's badge at the object. Does nothing until the badges exist.
  virtual void UpdatePosition() {}

  const char* TypeName() const override { return "ToolLock"; }
};

}  // namespace game
