/*
 * Drives scale and position from the absolute value of one damped wave, so both offsets peak
 * together and keep the signs given in the settings.
 */
#include "game/animation/animation_bounce.h"

#include <cmath>

#include "game/animation/pose_math.h"

namespace game {

void Animation_bounce::PlayCurrentFrame(float /*_deltaTime*/) {
  const AnimationSettings& s = *m_settings;
  const float k = std::fabs(pose_math::DampedWave(m_progress.real(), s.m_amount));
  m_progress.SetScale({s.m_scale.x * k, s.m_scale.y * k, 0});
  m_progress.SetPosition({s.m_direction.x * k, s.m_direction.y * k, 0});
}

}  // namespace game
