#pragma once
// Animation kind "change_frame": steps the frame pose by one at every cycle
// end (backwards when inverted), wrapping within the clip's frames.

#include <cstdint>
#include <memory>

#include "game/animation/i_movie_clip_imitator.h"
#include "game/animation/scripted_animation.h"

namespace game {

class Animation_change_frame : public ScriptedAnimation {
 public:
  static constexpr int32_t START_FRAME = 1;

  std::unique_ptr<ScriptedAnimation> Copy() const override {
    return CopyAs<Animation_change_frame>();
  }
  void SetInitValues() override;
  void PlayCurrentFrame(float _deltaTime = 0) override;

  IMovieClipImitator* m_externalAnimation = nullptr;
  int32_t m_totalFrames = 0;
};

// Finds a clip component on the object, takes its frame count and stops it
// at the first frame; the frame pose becomes 1.
void InitFrameKind(ScriptedAnimation& a, IMovieClipImitator*& clip, int32_t& total);

}  // namespace game
