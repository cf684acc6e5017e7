/*
 * Delegates the motion to the base class after a message that a per-object flag limits to one.
 */
#include "game/animation/animation_swing_around_axis.h"

#include "engine/core/application.h"

namespace game {

void Animation_swing_around_axis::PlayCurrentFrame(float _deltaTime) {
  if (!m_errorLogged) {
    m_errorLogged = true;
    engine::Debug::LogError("Animation is not implemented!");
  }
  Animation_swing_around::PlayCurrentFrame(_deltaTime);
}

}  // namespace game
