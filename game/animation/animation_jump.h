#pragma once
// Animation kind "jump": squash, release and leap along the direction; uses the object's bounds.

#include <memory>

#include "game/animation/scripted_animation.h"

namespace game {

class Animation_jump : public ScriptedAnimation {
 public:
  static constexpr float kSpeedModifier = 2;

  Animation_jump() { m_speedModifier = kSpeedModifier; }
  std::unique_ptr<ScriptedAnimation> Copy() const override { return CopyAs<Animation_jump>(); }
  void PlayCurrentFrame(float _deltaTime = 0) override;
};

}  // namespace game
