#include "engine/render/particle_system.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/core/time.h"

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
      return gradient.Evaluate(Random::Range(0.0f, 1.0f));
    default:
      return color;
  }
}

ParticleSystem::ParticleSystem() : material(Material::Create("Sprites/Default")) {}

void ParticleSystem::Emit() {
  Particle p;
  p.position = {Random::Range(-0.5f, 0.5f) * shape.scale.x,
                Random::Range(-0.5f, 0.5f) * shape.scale.y, 0};
  p.speed = main.startSpeed.Sample();
  p.size = main.startSize.Sample();
  p.color = main.startColor.Sample();
  p.lifetime = main.startLifetime;
  particles_.push_back(p);
}

void ParticleSystem::Update() {
  const float dt = Time::deltaTime();
  for (Particle& p : particles_) {
    p.age += dt;
    p.position.y += p.speed * dt;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
  if (!playing_) return;
  emit_carry_ += emission_rate * dt;
  while (emit_carry_ >= 1) {
    emit_carry_ -= 1;
    if (static_cast<int>(particles_.size()) < main.maxParticles) Emit();
  }
}

}  // namespace engine
