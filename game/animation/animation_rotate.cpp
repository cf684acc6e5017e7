/*
 * Rotation and position follow the same progress; amount 25 gives 90 degrees at progress 1, and
 * amounts above 100 turn past a full circle.
 */
#include "game/animation/animation_rotate.h"

#include "game/animation/pose_math.h"

namespace game {

void Animation_rotate::PlayCurrentFrame(float /*_deltaTime*/) {
  const AnimationSettings& s = *m_settings;
  const float p = m_progress.real();
  m_progress.SetRotation(s.m_amount / 100.0f * 360.0f * p);
  m_progress.SetPosition(pose_math::Circle(p, s.m_direction));
}

}  // namespace game
