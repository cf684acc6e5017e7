#pragma once
// Animation kind "fade": alpha from amount percent down to 0 (up from 0 when inverted).

#include <memory>

#include "game/animation/scripted_animation.h"

namespace game {

class Animation_fade : public ScriptedAnimation {
 public:
  static constexpr float kSpeedModifier = 1;

  Animation_fade() { m_speedModifier = kSpeedModifier; }
  std::unique_ptr<ScriptedAnimation> Copy() const override { return CopyAs<Animation_fade>(); }
  void SetInitValues() override;
  void SetStartValues() override;
  void PlayCurrentFrame(float _deltaTime = 0) override;
};

}  // namespace game
