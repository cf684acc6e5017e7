#pragma once
// Animation kind "bounce": scale and position offsets that start full and shrink in damped jumps.

#include <memory>

#include "game/animation/scripted_animation.h"

namespace game {

class Animation_bounce : public ScriptedAnimation {
 public:
  static constexpr float kSpeedModifier = 2;

  Animation_bounce() { m_speedModifier = kSpeedModifier; }
  std::unique_ptr<ScriptedAnimation> Copy() const override { return CopyAs<Animation_bounce>(); }
  void PlayCurrentFrame(float _deltaTime = 0) override;
};

}  // namespace game
