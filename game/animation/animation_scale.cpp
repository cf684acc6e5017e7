/*
 * Shapes scale and position with one power curve, so they stay in step.
 */
#include "game/animation/animation_scale.h"

#include "game/animation/pose_math.h"

namespace game {

void Animation_scale::PlayCurrentFrame(float /*_deltaTime*/) {
  const AnimationSettings& s = *m_settings;
  // Amount 0 gives exponent 1, a linear change; amount 50 gives 3, so half progress yields 0.125.
  const float k = pose_math::Pow(m_progress.real(), (s.m_amount + 25) / 25.0f);
  const engine::Vector3 scale{s.m_scale.x * k, s.m_scale.y * k, 0};
  m_progress.SetScale(scale);
  m_progress.SetPosition({s.m_direction.x * k, s.m_direction.y * k, 0});
  const bool vanished =
      static_cast<double>(scale.x) <= -0.99 && static_cast<double>(scale.y) <= -0.99;
  m_progress.SetAlpha(vanished ? 0.0f : 1.0f);
}

}  // namespace game
