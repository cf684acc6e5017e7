#include "game/animation/animation_blink.h"

#include <cmath>

namespace game {

void Animation_blink::PlayCurrentFrame(float /*_deltaTime*/) {
  // Halves round to even, so alpha is still 1 at exactly 0.5.
  m_progress.SetAlpha(1 - std::nearbyint(m_progress.real()));
}

}  // namespace game
