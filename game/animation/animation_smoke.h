#pragma once
// Animation kind "smoke": grows, drifts along the direction and fades in and out.

#include <memory>

#include "game/animation/scripted_animation.h"

namespace game {

class Animation_smoke : public ScriptedAnimation {
 public:
  static constexpr float kSpeedModifier = 2;

  Animation_smoke() { m_speedModifier = kSpeedModifier; }
  std::unique_ptr<ScriptedAnimation> Copy() const override { return CopyAs<Animation_smoke>(); }
  void PlayCurrentFrame(float _deltaTime = 0) override;
};

}  // namespace game
