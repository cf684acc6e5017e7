#pragma once
// Animation kind "random_frame": a random frame pose at every cycle end.

#include <cstdint>
#include <memory>

#include "game/animation/i_movie_clip_imitator.h"
#include "game/animation/scripted_animation.h"

namespace game {

class Animation_random_frame : public ScriptedAnimation {
 public:
  static constexpr int32_t START_FRAME = 1;

  std::unique_ptr<ScriptedAnimation> Copy() const override {
    return CopyAs<Animation_random_frame>();
  }
  void SetInitValues() override;
  void PlayCurrentFrame(float _deltaTime = 0) override;

  IMovieClipImitator* m_externalAnimation = nullptr;
  int32_t m_totalFrames = 0;
};

}  // namespace game
