#pragma once
// Animation kind "slide_float": slides along the direction, then settles with a damped wave.

#include <memory>

#include "game/animation/scripted_animation.h"

namespace game {

class Animation_slide_float : public ScriptedAnimation {
 public:
  static constexpr float kSpeedModifier = 6;

  Animation_slide_float() { m_speedModifier = kSpeedModifier; }
  std::unique_ptr<ScriptedAnimation> Copy() const override {
    return CopyAs<Animation_slide_float>();
  }
  void SetStartValues() override;
  void PlayCurrentFrame(float _deltaTime = 0) override;
  engine::Vector2 bouncePosition() const { return m_bouncePosition; }

 private:
  engine::Vector2 m_bouncePosition;
};

}  // namespace game
