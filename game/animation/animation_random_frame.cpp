/*
 * Holds the current frame until the cycle is complete, then picks a new one; with a frame count
 * below 1 it shows frame 1.
 */
#include "game/animation/animation_random_frame.h"

#include "engine/core/random.h"
#include "game/animation/animation_change_frame.h"

namespace game {

void Animation_random_frame::SetInitValues() {
  InitFrameKind(*this, m_externalAnimation, m_totalFrames);
}

void Animation_random_frame::PlayCurrentFrame(float /*_deltaTime*/) {
  if (m_progress.completed() < 1) return;
  m_progress.SetFrame(m_totalFrames < 1 ? 1 : engine::Random::Range(1, m_totalFrames + 1));
}

}  // namespace game
