/*
 * Awake caches the object's particle system and animator, and Play and Stop then switch whichever
 * of the two exist. ApplyData writes the authored values to the transform, and to the particle
 * system if Awake has found one.
 */
#include "game/particles/particle_wrapper.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

// Scales the two constant modes; a curve in another mode keeps its values.
void ScaleCurve(engine::ParticleSystem::MinMaxCurve& c, float k) {
  using M = engine::ParticleSystem::CurveMode;
  if (c.mode == M::Constant) {
    c.constant *= k;
  } else if (c.mode == M::TwoConstants) {
    c.constantMin *= k;
    c.constantMax *= k;
  }
}

}  // namespace

void ParticleWrapper::Awake() {
  m_particleSystem = gameObject()->GetComponent<engine::ParticleSystem>();
  m_animator = gameObject()->GetComponent<engine::Animator>();
  has_particleSystem = m_particleSystem != nullptr;
  has_animator = m_animator != nullptr;
  // Kept off until Play enables it.
  if (has_animator) m_animator->SetEnabled(false);
}

void ParticleWrapper::Play() {
  if (has_particleSystem && m_particleSystem) m_particleSystem->Play();
  if (has_animator && m_animator) m_animator->SetEnabled(true);
}

void ParticleWrapper::Stop() {
  if (has_particleSystem && m_particleSystem) m_particleSystem->Stop();
  if (has_animator && m_animator) m_animator->SetEnabled(false);
}

void ParticleWrapper::ApplyData() {
  engine::Transform* t = transform();
  // An anchor x of 25 becomes a local x of 2.5.
  t->SetLocalPosition(anchor * (1 / SCREEN_SPACE_RATIO));
  t->SetLocalScale({1, 1, 1});
  if (has_particleSystem && m_particleSystem) {
    engine::ParticleSystem& ps = *m_particleSystem.get();
    if (ps.material) ps.material->SetMainTexture(imageRes ? imageRes->texture() : nullptr);
    ps.shape.scale = {bound.x / SCREEN_SPACE_RATIO, bound.y / SCREEN_SPACE_RATIO, 0};
    if (randomColor) {
      ps.main.maxParticles = amount;
      // A `speed` of 50 halves the start speed the system already has.
      ScaleCurve(ps.main.startSpeed, speed / SETTING_RATIO);
      ScaleCurve(ps.main.startSize, size / SETTING_RATIO);
      engine::Gradient g;
      g.SetKeys({{{1, 0, 0}, 0},
                 {{1, 0, 1}, 0.2f},
                 {{0, 0, 1}, 0.4f},
                 {{0, 1, 1}, 0.6f},
                 {{0, 1, 0}, 0.8f},
                 {{1, 0.92156863f, 0.015686275f}, 1}},
                {{1, 0}, {1, 1}});
      ps.main.startColor.mode = engine::ParticleSystem::GradientMode::Gradient;
      ps.main.startColor.gradient = g;
    }
  }
  const engine::Vector3 lp = t->localPosition();
  const engine::Vector2 from{lp.x, lp.y};
  // The product of both lengths, the divisor for the cosine below. If either vector is zero the
  // angle stays 0.
  const double root = std::sqrt(double(from.sqrMagnitude()) * double(direction.sqrMagnitude()));
  float angle = 0;
  if (root >= 1e-15) {
    const double dot = double(from.x) * direction.x + double(from.y) * direction.y;
    // Rounding can push the quotient just past 1, where acos gives NaN, hence the clamp. Position
    // (1, 0) and direction (0, 2) give 0 / 2, so 90 degrees; the angle has no sign, so (0, -2)
    // gives 90 too.
    angle = static_cast<float>(std::acos(std::clamp(dot / root, -1.0, 1.0))) * 57.29578f;
  }
  t->SetLocalRotation(engine::Quaternion::Euler(0, 0, angle));
}

}  // namespace game
