#pragma once
// Animation kind "scale": scale and position offsets growing as a power of the progress; hidden at
// full shrink.

#include <memory>

#include "game/animation/scripted_animation.h"

namespace game {

class Animation_scale : public ScriptedAnimation {
 public:
  static constexpr float kSpeedModifier = 0.4f;

  Animation_scale() { m_speedModifier = kSpeedModifier; }
  std::unique_ptr<ScriptedAnimation> Copy() const override { return CopyAs<Animation_scale>(); }
  void PlayCurrentFrame(float _deltaTime = 0) override;
};

}  // namespace game
