#pragma once
// A small built-in particle system: a main module (maximum count, start
// lifetime, speed, size and colour), a box emission shape scaled by
// `shape.scale`, a renderer material whose main texture is the particle
// image, and Play/Stop. While playing it emits `emission_rate` particles a
// second up to the maximum, moves them up (local y) at their start speed and
// lets them die after their lifetime (scaled frame time). Cameras draw each
// live particle as a square of its size (world units) centred on it, in its
// colour, through `material` (its main texture the particle image; none
// draws plain squares), sorted like any renderer.

#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/gradient.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace engine {

class ParticleSystem : public Renderer {
 public:
  enum class CurveMode { Constant, Curve, TwoCurves, TwoConstants };
  struct MinMaxCurve {
    CurveMode mode = CurveMode::Constant;
    float constant = 1;
    float constantMin = 1;
    float constantMax = 1;
    float curveMultiplier = 1;
    // A value drawn for one particle.
    float Sample() const;
  };

  enum class GradientMode { Color, Gradient, TwoColors, TwoGradients, RandomColor };
  struct MinMaxGradient {
    GradientMode mode = GradientMode::Color;
    Color color{1, 1, 1, 1};
    engine::Gradient gradient;
    Color Sample() const;
  };

  struct MainModule {
    int maxParticles = 1000;
    float startLifetime = 1;
    MinMaxCurve startSpeed;
    MinMaxCurve startSize;
    MinMaxGradient startColor;
  };

  struct ShapeModule {
    Vector3 scale{1, 1, 1};
  };

  struct Particle {
    Vector3 position;  // local
    float speed = 0;
    float size = 1;
    Color color;
    float age = 0;
    float lifetime = 1;
  };

  ParticleSystem();

  void Play() { playing_ = true; }
  void Stop() { playing_ = false; }
  void Clear() { particles_.clear(); }
  bool isPlaying() const { return playing_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

  void Update() override;
  const char* TypeName() const override { return "ParticleSystem"; }

  Bounds bounds() const override;
  bool Emit(const Matrix4x4& world_to_target, DrawList& out) const override;

  MainModule main;
  ShapeModule shape;
  float emission_rate = 10;
  bool play_on_awake = false;
  // The particle renderer's material (the one cameras draw with, taken up
  // again each frame when replaced).
  std::shared_ptr<Material> material;

  void Awake() override {
    material_ = material;
    if (play_on_awake) Play();
  }

 private:
  void Emit();

  bool playing_ = false;
  float emit_carry_ = 0;
  std::vector<Particle> particles_;
};

}  // namespace engine
