/*
 * Simulates particles on the CPU and draws them as square quads. Update ages and moves the live
 * particles, removes the expired ones, then spawns new ones, sampling speed, size and colour once
 * per particle at birth. Positions are in local space, so moving the transform carries live
 * particles along. The drawing Emit and bounds read the same particle list without changing it.
 */
#include "engine/render/particle_system.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/rasterizer.h"

namespace engine {

float ParticleSystem::MinMaxCurve::Sample() const {
  switch (mode) {
    case CurveMode::Constant:
      return constant;
    case CurveMode::TwoConstants:
      return Random::Range(constantMin, constantMax);
    default:
      return curveMultiplier;
  }
}

Color ParticleSystem::MinMaxGradient::Sample() const {
  switch (mode) {
    case GradientMode::Gradient:
    case GradientMode::RandomColor:
    case GradientMode::TwoGradients:
      // The gradient is read at a random time, so particles differ in colour from birth rather
      // than changing with age.
      return gradient.Evaluate(Random::Range(0.0f, 1.0f));
    default:
      return color;
  }
}

ParticleSystem::ParticleSystem() : material(Material::Create("Sprites/Default")) {
  material_ = material;
}

void ParticleSystem::Emit() {
  Particle p;
  // Spawns within a box centred on the local origin: scale.x = 4 gives x from -2 to 2.
  p.position = {Random::Range(-0.5f, 0.5f) * shape.scale.x,
                Random::Range(-0.5f, 0.5f) * shape.scale.y, 0};
  p.speed = main.startSpeed.Sample();
  p.size = main.startSize.Sample();
  p.color = main.startColor.Sample();
  p.lifetime = main.startLifetime;
  particles_.push_back(p);
}

void ParticleSystem::Update() {
  // Picks up a material assigned to the field since the last update.
  if (material_ != material) SetSharedMaterial(material);
  const float dt = Time::deltaTime();
  for (Particle& p : particles_) {
    p.age += dt;
    p.position.y += p.speed * dt;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
  // Comes after ageing and removal, so a stopped system lets its live particles finish.
  if (!playing_) return;
  // Carries the fraction between frames so that the rate holds at any frame time: 10 per second
  // over 0.25 s adds 2.5, spawning 2 and keeping 0.5.
  emit_carry_ += emission_rate * dt;
  while (emit_carry_ >= 1) {
    // Spent even when the system is full, so blocked spawns do not pile up and burst out later.
    emit_carry_ -= 1;
    if (static_cast<int>(particles_.size()) < main.maxParticles) Emit();
  }
}

Bounds ParticleSystem::bounds() const {
  const Matrix4x4 m = transform()->localToWorldMatrix();
  if (particles_.empty()) return Bounds(transform()->position(), Vector3::zero());
  Bounds b(m.MultiplyPoint3x4(particles_[0].position), Vector3::zero());
  for (const Particle& p : particles_) {
    const float h = p.size * 0.5f;
    // Grows the box by the quad's corners, not just its centre, so large particles are fully
    // enclosed after rotation or scaling.
    for (float dx : {-h, h})
      for (float dy : {-h, h})
        b.Encapsulate(m.MultiplyPoint3x4({p.position.x + dx, p.position.y + dy, p.position.z}));
  }
  return b;
}

bool ParticleSystem::Emit(const Matrix4x4& world_to_target, DrawList& out) const {
  out.Clear();
  // False tells the caller there is nothing to draw; out has already been cleared.
  if (particles_.empty()) return false;
  const Matrix4x4 m = world_to_target * transform()->localToWorldMatrix();
  out.vertices.reserve(particles_.size() * 4);
  out.indices.reserve(particles_.size() * 6);
  // Corners bottom-left, bottom-right, top-right, top-left, as sprites.
  static constexpr float kX[4] = {-1, 1, 1, -1}, kY[4] = {-1, -1, 1, 1};
  static constexpr float kU[4] = {0, 1, 1, 0}, kV[4] = {0, 0, 1, 1};
  for (const Particle& p : particles_) {
    // Index of this particle's first corner: the second particle has base 4 and adds 4, 5, 6 and
    // 4, 6, 7.
    const uint32_t base = uint32_t(out.vertices.size());
    const float h = p.size * 0.5f;
    for (int i = 0; i < 4; ++i) {
      const float lx = p.position.x + kX[i] * h, ly = p.position.y + kY[i] * h;
      const Vector3 q = m.MultiplyPoint3x4({lx, ly, p.position.z});
      RasterVertex v;
      v.x = q.x;
      v.y = q.y;
      v.z = q.z;
      v.u = kU[i];
      v.v = kV[i];
      v.color = p.color;
      v.lx = lx;
      v.ly = ly;
      out.vertices.push_back(v);
    }
    for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) out.indices.push_back(base + k);
  }
  return true;
}

}  // namespace engine
