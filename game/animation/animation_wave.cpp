/*
 * Writes a position offset along the direction, sized by a sine of the progress; an amount of 10
 * gives sin(2 * pi * progress).
 */
#include "game/animation/animation_wave.h"

#include <cmath>

#include "game/animation/pose_math.h"

namespace game {

void Animation_wave::PlayCurrentFrame(float /*_deltaTime*/) {
  const AnimationSettings& s = *m_settings;
  const float k =
      pose_math::Sin((std::fabs(s.m_amount / 10) + 1) * m_progress.real() * pose_math::kPi);
  m_progress.SetPosition({s.m_direction.x * k, s.m_direction.y * k, 0});
}

}  // namespace game
