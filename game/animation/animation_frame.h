#pragma once
// The pose record of one animation plus its playback progress: progress in
// the current cycle, remaining repeats and wait, the end of the cycle, speed
// and bounce state. Every animation owns one, recreated at each Init.

#include <cstdint>

#include "game/animation/animation_data.h"

namespace game {

class AnimationFrame : public AnimationData {
 public:
  enum class Mode : int32_t { TIMELINE = 0, FOLLOW = 1 };

  AnimationFrame() = default;

  // Moves the progress by speed / speedModifier * _deltaTime (seconds) and
  // clamps it to [0, limit], turning the bounce direction at the limit.
  void Update(float _deltaTime);
  // Follows `_point` from now on instead of running the timeline.
  void AnimateTo(float _point);

  // The progress the kinds draw from: reversed when inverted.
  float real() const { return inverted ? 1 - m_completed : m_completed; }
  // The progress of one whole out-and-back cycle when bouncing.
  float cycleCompleted() const;
  bool bouncingBack() const { return m_bouncing; }
  float completed() const { return m_completed; }
  void SetCompleted(float v) { m_completed = v; }

  float m_completed = 0;
  float repeat = 0;   // cycles still to play after the current one
  float timeout = 0;  // seconds still to wait
  float limit = 1;    // end of the current cycle (a fraction for a last partial one)
  float speed = 0;
  float speedModifier = 0;
  float follow_to = 0;
  bool bounce = false;
  bool inverted = false;
  bool m_bouncing = false;
  Mode m_animationMode = Mode::TIMELINE;
};

}  // namespace game
