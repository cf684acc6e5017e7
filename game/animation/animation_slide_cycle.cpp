#include "game/animation/animation_slide_cycle.h"

namespace game {

// The flip-flopping invert flag lives in the animation, so animations that
// share one settings object do not turn each other around.
void Animation_slideCycle::SetInitValues() {
  m_invertOverride = true;
}

void Animation_slideCycle::SetStartValues() {
  m_progress.m_completed = 1 - m_lastCompleted;
  m_invertOverride = !invertState();
}

void Animation_slideCycle::PlayCurrentFrame(float /*_deltaTime*/) {
  const float p = m_progress.real();
  const float e = invertState() ? 1 - (p - 1) * (p - 1) : p * p;
  const engine::Vector2 d = m_settings->m_direction;
  m_progress.SetPosition({d.x * e, d.y * e, 0});
  m_lastCompleted = m_progress.m_completed;
}

}  // namespace game
