#pragma once
// Animation kind "slide_curved": a slide along the direction bowed sideways by (50 - amount) * 5.

#include <memory>

#include "game/animation/scripted_animation.h"

namespace game {

class Animation_slide_curved : public ScriptedAnimation {
 public:
  static constexpr float kSpeedModifier = 6;

  Animation_slide_curved() { m_speedModifier = kSpeedModifier; }
  std::unique_ptr<ScriptedAnimation> Copy() const override {
    return CopyAs<Animation_slide_curved>();
  }
  void PlayCurrentFrame(float _deltaTime = 0) override;
};

}  // namespace game
