/*
 * Builds and duplicates the parameter set of an animation and clears its edit flag on copying and
 * saving.
 */
#include "game/animation/animation_settings.h"

#include <utility>

namespace game {

// Leaves slot at NONE and modified at false, since neither is a parameter.
AnimationSettings::AnimationSettings(std::string _keyword, std::string _preset, float _speed,
                                     float _amount, float _repeat, float _timeout,
                                     bool _random_timeout, bool _start_timeout, bool _invert,
                                     bool _bounce, engine::Vector2 _scale, engine::Vector2 _anchor,
                                     engine::Vector2 _direction)
    : m_keyword(std::move(_keyword)),
      m_preset(std::move(_preset)),
      m_speed(_speed),
      m_amount(_amount),
      m_repeat(_repeat),
      m_timeout(_timeout),
      m_random_timeout(_random_timeout),
      m_start_timeout(_start_timeout),
      m_invert(_invert),
      m_bounce(_bounce),
      m_scale(_scale),
      m_anchor(_anchor),
      m_direction(_direction) {}

std::shared_ptr<AnimationSettings> AnimationSettings::Copy() const {
  // The member-wise copy takes slot and modified along, so the flag is cleared afterwards; the
  // source keeps its own.
  auto copy = std::make_shared<AnimationSettings>(*this);
  copy->modified = false;
  return copy;
}

void AnimationSettings::SetSaved(int /*_scene*/) {
  modified = false;
}

}  // namespace game
