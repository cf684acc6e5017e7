#pragma once
// One event slot of an animation controller: an event key and the animation
// played for it (may be absent).

#include <memory>

#include "game/animation/scripted_animation.h"
#include "game/common/play_obj_event.h"

namespace game {

class ScriptedAnimationSlot {
 public:
  ScriptedAnimationSlot() = default;
  ScriptedAnimationSlot(PlayObjEvent _key, std::shared_ptr<ScriptedAnimation> _animation)
      : m_key(_key), m_animation(std::move(_animation)) {}

  PlayObjEvent key() const { return m_key; }
  const std::shared_ptr<ScriptedAnimation>& animation() const { return m_animation; }
  void SetAnimation(std::shared_ptr<ScriptedAnimation> a) { m_animation = std::move(a); }

  // An animation is present and PLAYING.
  bool isPlaying() const { return m_animation && m_animation->isPlaying(); }
  // true resumes the animation (Play), false pauses it; nothing without one.
  void SetIsPlaying(bool value);
  bool isPaused() const { return m_animation && m_animation->isPaused(); }

  PlayObjEvent m_key = PlayObjEvent::NONE;
  std::shared_ptr<ScriptedAnimation> m_animation;
};

}  // namespace game
