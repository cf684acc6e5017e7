#pragma once
// Animation kind "blink": alpha 1 up to half of the cycle, 0 above it.

#include <memory>

#include "game/animation/scripted_animation.h"

namespace game {

class Animation_blink : public ScriptedAnimation {
 public:
  static constexpr float kSpeedModifier = 0.5f;

  Animation_blink() { m_speedModifier = kSpeedModifier; }
  std::unique_ptr<ScriptedAnimation> Copy() const override { return CopyAs<Animation_blink>(); }
  void PlayCurrentFrame(float _deltaTime = 0) override;
};

}  // namespace game
