/*
 * Slides during the first half of the cycle, then swings around the end point with a wave scaled
 * by the offset that SetStartValues prepares.
 */
#include "game/animation/animation_slide_float.h"

#include "game/animation/pose_math.h"

namespace game {

void Animation_slide_float::SetStartValues() {
  const AnimationSettings& s = *m_settings;
  // Direction 100 at speed 5 gives an offset of 100 / 20 = 5.
  const float div = s.m_speed * 4;
  // A speed of 0 never moves the progress; it gets no overshoot either.
  m_bouncePosition = div != 0 ? s.m_direction / div : engine::Vector2{};
}

void Animation_slide_float::PlayCurrentFrame(float /*_deltaTime*/) {
  const AnimationSettings& s = *m_settings;
  const float p = m_progress.real();
  const float r = m_progress.m_completed;
  const engine::Vector2 d = s.m_direction;
  engine::Vector2 pos;
  // Progress 0 is the rest pose, without the offset the slide adds.
  if (p == 0) {
    pos = {};
  } else if (r <= 0.5f) {
    pos = m_bouncePosition + d * (p - (s.m_invert ? 0.5f : 0.0f)) * 2;
  } else {
    const float t = (r - 0.5f) * 2;
    pos = d * (s.m_invert ? 0.0f : 1.0f) + m_bouncePosition * pose_math::DampedWave(t, s.m_amount);
  }
  m_progress.SetPosition(pos);
}

}  // namespace game
