#pragma once
// Animation kind "rotate": turns by amount percent of a full turn while circling through twice the
// direction.

#include <memory>

#include "game/animation/scripted_animation.h"

namespace game {

class Animation_rotate : public ScriptedAnimation {
 public:
  static constexpr float kSpeedModifier = 2;

  Animation_rotate() { m_speedModifier = kSpeedModifier; }
  std::unique_ptr<ScriptedAnimation> Copy() const override { return CopyAs<Animation_rotate>(); }
  void PlayCurrentFrame(float _deltaTime = 0) override;
};

}  // namespace game
