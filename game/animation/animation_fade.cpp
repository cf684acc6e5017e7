/*
 * Starts alpha at the end the fade leaves from, then derives it from the progress.
 */
#include "game/animation/animation_fade.h"

namespace game {

void Animation_fade::SetInitValues() {
  m_progress.SetAlpha(m_settings->m_invert ? 0.0f : 1.0f);
}

void Animation_fade::SetStartValues() {
  m_progress.SetAlpha(m_settings->m_invert ? 0.0f : 1.0f);
}

void Animation_fade::PlayCurrentFrame(float /*_deltaTime*/) {
  // Amount 80 at progress 0.25 gives 0.8 * 0.75 = 0.6.
  m_progress.SetAlpha(m_settings->m_amount / 100.0f * (1 - m_progress.real()));
}

}  // namespace game
