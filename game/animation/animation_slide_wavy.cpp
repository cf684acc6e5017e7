/*
 * Adds a sine offset of up to 1 unit to a straight slide, using a matrix to turn that offset with
 * the direction.
 */
#include "game/animation/animation_slide_wavy.h"

#include "game/animation/matrix3x3.h"
#include "game/animation/pose_math.h"

namespace game {

void Animation_slide_wavy::PlayCurrentFrame(float /*_deltaTime*/) {
  const AnimationSettings& s = *m_settings;
  const float p = m_progress.real();
  const engine::Vector2 d = s.m_direction;
  const float theta = pose_math::Atan2(d.y, d.x);
  // Amount 10 makes one full wave, amount 50 five.
  const float h = pose_math::Sin(s.m_amount * p * pose_math::kPi / 5);
  Matrix3x3 m;
  m.Translate(d.x * p, d.y * p);
  m.Rotate(-theta);
  m.Translate(0, h);
  m.Rotate(theta);
  m_progress.SetPosition({m.tx(), m.ty(), 0});
}

}  // namespace game
