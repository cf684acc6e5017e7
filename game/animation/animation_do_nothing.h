#pragma once
// Animation kind "do_nothing": writes nothing; copies as a base animation.

#include <memory>

#include "game/animation/scripted_animation.h"

namespace game {

class Animation_do_nothing : public ScriptedAnimation {
 public:
  static constexpr float kSpeedModifier = 1;

  Animation_do_nothing() { m_speedModifier = kSpeedModifier; }
};

}  // namespace game
