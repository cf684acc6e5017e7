#pragma once
// Animation kind "slide_scene": the second half of each cycle of a wavy slide.

#include <memory>

#include "game/animation/scripted_animation.h"

namespace game {

class Animation_slide_scene : public ScriptedAnimation {
 public:
  static constexpr float kSpeedModifier = 6;

  Animation_slide_scene() { m_speedModifier = kSpeedModifier; }
  std::unique_ptr<ScriptedAnimation> Copy() const override {
    return CopyAs<Animation_slide_scene>();
  }
  void SetStartValues() override;
  void SetCycleEndValues() override;
  void PlayCurrentFrame(float _deltaTime = 0) override;

 private:
  bool m_firstCycle = true;
};

}  // namespace game
