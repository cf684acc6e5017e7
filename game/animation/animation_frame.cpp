/*
 * Advances one progress value, either along the timeline with an optional way back, or towards a
 * point once AnimateTo has been called.
 */
#include "game/animation/animation_frame.h"

namespace game {

void AnimationFrame::Update(float _deltaTime) {
  const float step = speed / speedModifier * _deltaTime;
  if (m_animationMode == Mode::TIMELINE) {
    m_completed += m_bouncing ? -step : step;
  } else {
    // The clamps below land exactly on the point, so this equality is reached.
    if (m_completed == follow_to) return;
    if (m_completed < follow_to) {
      m_completed += step;
      if (m_completed > follow_to) m_completed = follow_to;
    } else {
      m_completed -= step;
      if (m_completed < follow_to) m_completed = follow_to;
    }
  }
  if (m_completed >= limit) {
    m_completed = limit;
    // Turns once: later updates count down, and the flag stays set at 0.
    if (bounce && !m_bouncing) m_bouncing = true;
  } else if (m_completed <= 0) {
    m_completed = 0;
  }
}

void AnimationFrame::AnimateTo(float _point) {
  follow_to = _point;
  m_animationMode = Mode::FOLLOW;
}

float AnimationFrame::cycleCompleted() const {
  if (!bounce) return m_completed;
  // A progress of 0.6 reads as 0.3 on the way out and 0.5 + 0.4 * 0.5 = 0.7 on the way back.
  return m_bouncing ? 0.5f + (1 - m_completed) * 0.5f : m_completed * 0.5f;
}

}  // namespace game
