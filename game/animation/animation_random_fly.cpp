/*
 * Moves the object in straight hops between random targets. SetStartValues sets the first target,
 * SetCycleValues turns the last target into the next starting point and draws a new one, and
 * PlayCurrentFrame blends position and angle between the two. The bounds are recomputed before
 * each draw because they limit the hop.
 */
#include "game/animation/animation_random_fly.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/render/renderer.h"
#include "game/animation/pose_math.h"

namespace game {

void Animation_random_fly::ComputeBounds() {
  m_bounds = {};
  auto* r = dynamic_cast<engine::Renderer*>(mainRenderer());
  if (r && mainTransform()) {
    const engine::Vector3 e = r->bounds().extents;
    const engine::Vector3 l = mainTransform()->localScale();
    const engine::Vector2 s = m_settings->m_scale;
    // Half the size of the hop area: extent 2, scale 3 and local scale 1 give |6 - 2| = 4.
    m_bounds = {std::fabs(e.x * s.x * l.x - e.x), std::fabs(e.y * s.y * l.y - e.y)};
  }
  m_maxDistance = (m_bounds * 2.0f).magnitude();
}

void Animation_random_fly::SetStartValues() {
  m_lastDirection = {};
  ComputeBounds();
  m_newAngle = 0;
  m_oldAngle = mainTransform() ? mainTransform()->rotation().z : 0;
  m_speedRatio = 1;
  m_newDirection = m_settings->m_direction;
  if (m_newDirection.x + m_newDirection.y == 0) SetCycleValues();
}

void Animation_random_fly::SetCycleValues() {
  m_lastDirection = m_newDirection;
  // Starts from the angle of the current pose, so the turn does not jump.
  m_oldAngle = m_progress.rotation();
  const float a = m_settings->m_amount;
  m_newAngle = engine::Random::Range(-3.6f * a, 3.6f * a);
  m_deltaAngle = m_newAngle - m_oldAngle;
  ComputeBounds();
  const engine::Vector2 d = m_settings->m_direction;
  const float rad = m_newAngle * pose_math::kPi / 180.0f;
  m_newDirection = {d.x + pose_math::Cos(rad) * engine::Random::Range(m_bounds.x / 5, m_bounds.x),
                    d.y + pose_math::Sin(rad) * engine::Random::Range(m_bounds.y / 5, m_bounds.y)};
  // No room to hop: no motion, and the cycle keeps its normal speed.
  m_speedRatio =
      m_maxDistance > 0 ? 1 - (m_lastDirection - m_newDirection).magnitude() / m_maxDistance : 1;
  // Longer hops run slower: a hop of 5 with a maximum of 10 halves the speed. The result goes to
  // the progress because the settings may be shared.
  m_progress.speed = m_speedRatio * m_settings->m_speed;
}

void Animation_random_fly::PlayCurrentFrame(float /*_deltaTime*/) {
  const float p = m_progress.real();
  m_progress.SetPosition(m_lastDirection + (m_newDirection - m_lastDirection) * p);
  m_progress.SetRotation(m_oldAngle + m_deltaAngle * p);
}

}  // namespace game
