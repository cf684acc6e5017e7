#pragma once
// Animation kind "_pulsate": scale offset growing with the progress times amount; slides along the
// direction.

#include <memory>

#include "game/animation/scripted_animation.h"

namespace game {

class Animation__pulsate : public ScriptedAnimation {
 public:
  static constexpr float kSpeedModifier = 0.133333f;

  Animation__pulsate() { m_speedModifier = kSpeedModifier; }
  std::unique_ptr<ScriptedAnimation> Copy() const override { return CopyAs<Animation__pulsate>(); }
  void PlayCurrentFrame(float _deltaTime = 0) override;
};

}  // namespace game
