/*
 * Turns a play flag into Play or Pause, never Stop.
 */
#include "game/animation/scripted_animation_slot.h"

namespace game {

void ScriptedAnimationSlot::SetIsPlaying(bool value) {
  if (!m_animation) return;
  if (value)
    m_animation->Play();
  else
    m_animation->Pause();
}

}  // namespace game
