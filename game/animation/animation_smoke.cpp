/*
 * Drives scale, position and alpha from one progress; squaring it puts the alpha peak late, near
 * 0.71, where amount 50 gives 0.5.
 */
#include "game/animation/animation_smoke.h"

#include "game/animation/pose_math.h"

namespace game {

void Animation_smoke::PlayCurrentFrame(float /*_deltaTime*/) {
  const AnimationSettings& s = *m_settings;
  const float p = m_progress.real();
  m_progress.SetScale({p * s.m_scale.x, p * s.m_scale.y, 0});
  m_progress.SetPosition({s.m_direction.x * p, s.m_direction.y * p, 0});
  m_progress.SetAlpha(p == 0 ? 0.0f : pose_math::Sin(p * p * pose_math::kPi) * s.m_amount / 100.0f);
}

}  // namespace game
