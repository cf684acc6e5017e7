#pragma once
// Animation kind "swing": swings from -1.8 * amount to +1.8 * amount degrees while circling.

#include <memory>

#include "game/animation/scripted_animation.h"

namespace game {

class Animation_swing : public ScriptedAnimation {
 public:
  static constexpr float kSpeedModifier = 2;

  Animation_swing() { m_speedModifier = kSpeedModifier; }
  std::unique_ptr<ScriptedAnimation> Copy() const override { return CopyAs<Animation_swing>(); }
  void PlayCurrentFrame(float _deltaTime = 0) override;
};

}  // namespace game
