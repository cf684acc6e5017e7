/*
 * Poses scale and position straight from the progress; with amount 50, scale x 0.1 ends on an
 * offset of 1.
 */
#include "game/animation/animation_pulsate.h"

namespace game {

void Animation__pulsate::PlayCurrentFrame(float /*_deltaTime*/) {
  const AnimationSettings& s = *m_settings;
  const float p = m_progress.real();
  const float k = s.m_amount * p * 0.2f;
  m_progress.SetScale({s.m_scale.x * k, s.m_scale.y * k, 0});
  m_progress.SetPosition({s.m_direction.x * p, s.m_direction.y * p, 0});
}

}  // namespace game
