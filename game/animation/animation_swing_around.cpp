/*
 * Sets the swing angle first, then the position. SwingPose handles the circling case fully;
 * otherwise TakeStart fixes the pivot and AroundAnchor reads the rotation just set, so this order
 * matters.
 */
#include "game/animation/animation_swing_around.h"

#include "game/animation/pose_math.h"

namespace game {

bool Animation_swing_around::SwingPose() {
  const float p = m_progress.real();
  m_progress.SetRotation(-1.8f * m_settings->m_amount * pose_math::Cos(p * pose_math::kPi));
  const engine::Vector2 d = m_settings->m_direction;
  if (d.x != 0 || d.y != 0) {
    m_progress.SetPosition(pose_math::Circle(p, d));
    return true;
  }
  return false;
}

void Animation_swing_around::TakeStart() {
  // Keeps the pivot fixed while the object moves in later frames.
  if (m_startTaken) return;
  m_startTaken = true;
  const engine::Vector3 w = mainTransform() ? mainTransform()->position() : engine::Vector3();
  m_startPos = {w.x, w.y};
  m_absoluteAnchor = m_settings->m_anchor + m_startPos;
}

engine::Vector2 Animation_swing_around::AroundAnchor() const {
  const engine::Vector2 a = m_absoluteAnchor;
  const engine::Vector2 s = m_startPos;
  const float phi = pose_math::Atan2(s.y - a.y, s.x - a.x);
  const float rho = (a - s).magnitude();
  const float beta = m_progress.rotation() * pose_math::kPi / 180.0f;
  // Start (0, 0), anchor (0, 10) and rotation 90 give radius 10 at angle -90 + 90 = 0, hence
  // offset (10, 10).
  const engine::Vector3 polar = PosFromPolar(rho, beta + phi);
  return {polar.x + a.x - s.x, polar.y + a.y - s.y};
}

void Animation_swing_around::PlayCurrentFrame(float /*_deltaTime*/) {
  if (SwingPose()) return;
  TakeStart();
  m_progress.SetPosition(AroundAnchor());
}

engine::Vector3 Animation_swing_around::PosFromPolar(float _length, float _angle) {
  return {pose_math::Cos(_angle) * _length, pose_math::Sin(_angle) * _length, 0};
}

}  // namespace game
