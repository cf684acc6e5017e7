#pragma once
// Animation kind "slideCycle": slides out along the direction and back on alternate starts.

#include <memory>

#include "game/animation/scripted_animation.h"

namespace game {

class Animation_slideCycle : public ScriptedAnimation {
 public:
  static constexpr float kSpeedModifier = 2;

  Animation_slideCycle() { m_speedModifier = kSpeedModifier; }
  std::unique_ptr<ScriptedAnimation> Copy() const override {
    return CopyAs<Animation_slideCycle>();
  }
  void SetInitValues() override;
  void SetStartValues() override;
  void PlayCurrentFrame(float _deltaTime = 0) override;
  float lastCompleted() const { return m_lastCompleted; }
  // The invert flag this animation plays with (its own, never the settings').
  bool invertState() const { return m_invertOverride.value_or(m_settings->m_invert); }

 private:
  float m_lastCompleted = 1;
};

}  // namespace game
