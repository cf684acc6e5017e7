#pragma once
// Animation kind "random_fly": hops to random points around `direction`
// within the object's scaled bounds, turning by up to 3.6 * amount degrees.
// Without room to hop (zero bounds or no renderer) it stays in place.

#include <memory>

#include "game/animation/scripted_animation.h"

namespace game {

class Animation_random_fly : public ScriptedAnimation {
 public:
  std::unique_ptr<ScriptedAnimation> Copy() const override {
    return CopyAs<Animation_random_fly>();
  }
  void SetStartValues() override;
  void SetCycleValues() override;
  void PlayCurrentFrame(float _deltaTime = 0) override;

  engine::Vector2 m_lastDirection;
  engine::Vector2 m_newDirection;
  engine::Vector2 m_bounds;
  float m_newAngle = 0;
  float m_oldAngle = 0;
  float m_deltaAngle = 0;
  float m_speedRatio = 0;
  float m_maxDistance = 0;

 private:
  void ComputeBounds();
};

}  // namespace game
