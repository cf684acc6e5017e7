#pragma once
// Animation kind "slide_wavy": a slide along the direction with a sideways sine wave.

#include <memory>

#include "game/animation/scripted_animation.h"

namespace game {

class Animation_slide_wavy : public ScriptedAnimation {
 public:
  static constexpr float kSpeedModifier = 10;

  Animation_slide_wavy() { m_speedModifier = kSpeedModifier; }
  std::unique_ptr<ScriptedAnimation> Copy() const override {
    return CopyAs<Animation_slide_wavy>();
  }
  void PlayCurrentFrame(float _deltaTime = 0) override;
};

}  // namespace game
