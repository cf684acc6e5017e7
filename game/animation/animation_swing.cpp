/*
 * Follows a sine that slows at both ends; amount 50 gives -90 degrees at the start, 0 halfway and
 * 90 at the end.
 */
#include "game/animation/animation_swing.h"

#include "game/animation/pose_math.h"

namespace game {

void Animation_swing::PlayCurrentFrame(float /*_deltaTime*/) {
  const AnimationSettings& s = *m_settings;
  const float p = m_progress.real();
  const float swing = 1.8f * s.m_amount;
  m_progress.SetRotation(swing * (pose_math::Sin(p * pose_math::kPi - pose_math::kPi / 2) + 1) -
                         swing);
  m_progress.SetPosition(pose_math::Circle(p, s.m_direction));
}

}  // namespace game
