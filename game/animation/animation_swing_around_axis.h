#pragma once
// Animation kind "swing_around_axis": not implemented as a motion of its
// own; it reports so once and swings like "swing_around".

#include <memory>

#include "game/animation/animation_swing_around.h"

namespace game {

class Animation_swing_around_axis : public Animation_swing_around {
 public:
  std::unique_ptr<ScriptedAnimation> Copy() const override {
    return CopyAs<Animation_swing_around_axis>();
  }
  void PlayCurrentFrame(float _deltaTime = 0) override;

  bool m_errorLogged = false;
};

}  // namespace game
