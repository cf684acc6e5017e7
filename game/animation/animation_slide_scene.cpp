/*
 * Starts each cycle at its midpoint and stretches the remaining half over the whole path, adding a
 * sine offset.
 */
#include "game/animation/animation_slide_scene.h"

#include "game/animation/matrix3x3.h"
#include "game/animation/pose_math.h"

namespace game {

void Animation_slide_scene::SetStartValues() {
  m_firstCycle = false;
}

void Animation_slide_scene::SetCycleEndValues() {
  m_firstCycle = false;
}

void Animation_slide_scene::PlayCurrentFrame(float /*_deltaTime*/) {
  const AnimationSettings& s = *m_settings;
  m_progress.speed = s.m_speed;
  float a;
  if (m_progress.m_completed < 0.5f) {
    m_progress.m_completed = 0.5f;
    a = 0;
  } else {
    // Progress 0.75 maps to 0.5, halfway along the path.
    a = (m_progress.real() - 0.5f) * 2;
  }
  const engine::Vector2 d = s.m_direction;
  const float theta = pose_math::Atan2(d.y, d.x);
  const float h = pose_math::Sin(a * pose_math::kPi * s.m_amount / 10);
  Matrix3x3 m;
  m.Translate(d.x * a, d.y * a);
  // The two turns cancel, so they affect the direction of the sine step but leave no rotation.
  m.Rotate(-theta);
  m.Translate(0, h);
  m.Rotate(theta);
  m_progress.SetPosition({m.tx(), m.ty(), 0});
}

}  // namespace game
