#pragma once
// Animation kind "swing_around": a pendulum. With a direction it circles as
// "swing"; without one it swings about `anchor`, taken relative to the
// object's world position at its first frame. The absolute anchor is kept
// here, so the shared settings are never shifted.

#include <memory>

#include "game/animation/scripted_animation.h"

namespace game {

class Animation_swing_around : public ScriptedAnimation {
 public:
  static constexpr float kSpeedModifier = 2;

  Animation_swing_around() { m_speedModifier = kSpeedModifier; }
  std::unique_ptr<ScriptedAnimation> Copy() const override {
    return CopyAs<Animation_swing_around>();
  }
  void PlayCurrentFrame(float _deltaTime = 0) override;

  static engine::Vector3 PosFromPolar(float _length, float _angle);

  engine::Vector2 m_startPos;
  engine::Vector2 m_absoluteAnchor;
  bool m_startTaken = false;

 protected:
  // Rotation pose of the swing, and the position pose for the circle when
  // there is a direction; returns false when there is none.
  bool SwingPose();
  // Takes the start position and absolute anchor once.
  void TakeStart();
  // Position on the circle about the anchor for the current rotation pose.
  engine::Vector2 AroundAnchor() const;
};

}  // namespace game
