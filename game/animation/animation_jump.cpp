#include "game/animation/animation_jump.h"

#include <cmath>

#include "game/animation/animation_bounds.h"
#include "game/animation/pose_math.h"

namespace game {
namespace {

// Object size along one axis in its own units; a zero or broken scale gives
// no size (and so no squash movement) instead of a NaN.
float LocalSize(float world_extent, float world_scale) {
  if (world_scale == 0) return 0;
  const float size = 2 * world_extent / world_scale;
  return std::isfinite(size) ? size : 0;
}

}  // namespace

void Animation_jump::PlayCurrentFrame(float /*_deltaTime*/) {
  const AnimationSettings& s = *m_settings;
  const float p = m_progress.real();
  const engine::Vector2 d = s.m_direction;
  const float sum = std::fabs(d.x) + std::fabs(d.y);
  // A zero direction has no unit vector: no squash and no leap.
  const engine::Vector2 u = sum != 0 ? d / sum : engine::Vector2{};
  const float a = s.m_amount / 100.0f;
  const double pd = p;
  if (pd <= 0.6) {
    engine::Transform* t = m_mainTransform.get();
    const engine::Bounds b = AnimationBounds::WorldBounds(t, m_mainRenderer.get());
    const engine::Vector3 ws = t ? t->lossyScale() : engine::Vector3::one();
    const float w = LocalSize(b.extents.x, ws.x);
    const float h = LocalSize(b.extents.y, ws.y);
    if (pd <= 0.4) {
      m_progress.SetScale({std::fabs(u.x) * -p * a, std::fabs(u.y) * -p * a, 0});
      m_progress.SetPosition({-(w * p * 0.5f * u.x) * a, -(h * p * 0.5f * u.y) * a, 0});
    } else {
      const float q = (p - 0.4f) * 2;
      m_progress.SetScale({std::fabs(u.x) * (q - 0.4f) * a, std::fabs(u.y) * (q - 0.4f) * a, 0});
      m_progress.SetPosition(
          {-(w * 0.5f * (0.4f - q) * u.x) * a, -(h * 0.5f * (0.4f - q) * u.y) * a, 0});
    }
  } else if (pd <= 1) {
    const float k = pose_math::Sin((p - 0.6f) / 0.4f * pose_math::kPi / 2);
    m_progress.SetPosition({d.x * k, d.y * k, 0});
  }
}

}  // namespace game
