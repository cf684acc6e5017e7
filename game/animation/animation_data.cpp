/*
 * Puts a pose back to rest, clearing the flags so that old values no longer count as written.
 */
#include "game/animation/animation_data.h"

namespace game {

void AnimationData::Reset() {
  m_propertiesAffected.fill(false);
  m_alpha = 1;
  m_rotation = 0;
  m_frame = 0;
  m_position = {};
  m_scale = {};
  m_mask = {};
}

}  // namespace game
