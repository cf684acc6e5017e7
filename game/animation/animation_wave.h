#pragma once
// Animation kind "wave": moves to and fro along the direction on a sine.

#include <memory>

#include "game/animation/scripted_animation.h"

namespace game {

class Animation_wave : public ScriptedAnimation {
 public:
  static constexpr float kSpeedModifier = 6;

  Animation_wave() { m_speedModifier = kSpeedModifier; }
  std::unique_ptr<ScriptedAnimation> Copy() const override { return CopyAs<Animation_wave>(); }
  void PlayCurrentFrame(float _deltaTime = 0) override;
};

}  // namespace game
