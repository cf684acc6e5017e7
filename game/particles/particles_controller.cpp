/*
 * Emits, moves and draws the particles of one effect. SpawnParticles, called by Play for a
 * one-shot kind or by the timer in UpdateParticles, appends to `particles`; UpdateParticles then
 * ages and moves them and drops the dead, and RebuildMesh turns the survivors into quads in the
 * mesh that Start created. Per-kind numbers are looked up through Kind.
 */
#include "game/particles/particles_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/material.h"
#include "engine/scene/resources.h"

namespace game {
namespace {

constexpr float kPi = 3.14159265f;

// A fully saturated, fully bright colour of the hue h in [0, 1].
engine::Color Hue(float h) {
  // Six sectors, each fading one channel: h = 0.25 gives x = 1.5, sector 1, f = 0.5 and so {0.5,
  // 1, 0}.
  const float x = h * 6;
  // The cap keeps h = 1 in the last sector, where q = 0 gives the same red as h = 0.
  const int sector = std::min(5, static_cast<int>(std::floor(x)));
  const float f = x - static_cast<float>(sector);
  const float q = 1 - f;
  switch (sector) {
    case 0:
      return {1, f, 0, 1};
    case 1:
      return {q, 1, 0, 1};
    case 2:
      return {0, 1, f, 1};
    case 3:
      return {0, q, 1, 1};
    case 4:
      return {f, 0, 1, 1};
    default:
      return {1, 0, q, 1};
  }
}

}  // namespace

// Quick at first, then slowing: 0.5 gives about 0.71, where EaseIn gives about 0.29.
float ParticlesController::EaseOut(float t) {
  return std::sin(t * kPi / 2);
}
float ParticlesController::EaseIn(float t) {
  return 1 - std::cos(t * kPi / 2);
}

// A `type` outside the enum uses row 0, which keeps the table lookups in range.
int ParticlesController::Kind() const {
  const int k = static_cast<int>(type);
  return k >= 0 && k < kCustomParticleTypeCount ? k : 0;
}

void ParticlesController::ConvertAuthoredValues() {
  // Start and each emission call this; a second pass would flip the y values back and shrink
  // `speed` again.
  if (m_converted) return;
  m_converted = true;
  direction.y = -direction.y;
  anchor.y = -anchor.y;
  speed *= 0.1f;
  bound *= 0.5f;
}

void ParticlesController::Start() {
  ConvertAuthoredValues();
  if (!imageRes) imageRes = engine::Resources::Load<engine::Sprite>("default_particle");
  mesh = engine::Mesh::Create();
  mesh->MarkDynamic();
  mr = GetComponent<engine::MeshRenderer>();
  if (!mr) mr = gameObject()->AddComponent<engine::MeshRenderer>();
  mf = GetComponent<engine::MeshFilter>();
  if (!mf) mf = gameObject()->AddComponent<engine::MeshFilter>();
  // The filter gets the same mesh that RebuildMesh refills, so it needs no further assignment.
  mf->mesh = mesh;
  auto material = engine::Material::Create("Sprites/Default");
  if (imageRes) material->SetMainTexture(imageRes->texture());
  mr->SetMaterial(material);
  mr->sortingOrder = 5;
}

void ParticlesController::Play() {
  if (particleOneShots[Kind()])
    SpawnParticles();
  else
    isPlaying = true;
}

void ParticlesController::Stop() {
  // Particles already alive play out their life.
  if (!particleOneShots[Kind()]) isPlaying = false;
}

void ParticlesController::SpawnParticles() {
  // A burst before the first frame must fly the converted way too.
  ConvertAuthoredValues();
  const int k = Kind();
  int n;
  if (type == CustomParticleTypes::Explosion) {
    // Explosion takes its count from `amount` instead of the tables: 10 gives 3 particles.
    n = amount / 5 + 1;
  } else {
    const int extra = particleRandomCounts[k];
    n = particleCounts[k] + (extra > 0 ? engine::Random::Range(0, extra) : 0);
  }
  for (int i = 0; i < n; ++i) CreateParticle();
}

void ParticlesController::CreateParticle() {
  engine::Transform* emitter = tParent.get();
  if (!emitter) return;
  ConvertAuthoredValues();
  const int k = Kind();
  const engine::Vector3 ls = emitter->localScale();
  // The anchor follows the emitter's scale and rotation, in hundredths of a unit: x = 50 at scale
  // 2, unrotated, shifts the particle by 1 unit.
  const engine::Vector3 off =
      emitter->rotation() * engine::Vector3{anchor.x * ls.x, anchor.y * ls.y, anchor.z};
  const engine::Vector3 ep = emitter->position();
  engine::Vector2 pos{ep.x + 0.01f * off.x, ep.y + 0.01f * off.y};
  // These three kinds start exactly at the anchor point; the others scatter within `bound`.
  if (type != CustomParticleTypes::Smoke && type != CustomParticleTypes::Spray &&
      type != CustomParticleTypes::LiquidStream) {
    // `bound` is already halved, so an authored width of 200 spreads from -1 to 1 unit.
    const float rx = engine::Random::Range(-bound.x, bound.x);
    const float ry = engine::Random::Range(-bound.y, bound.y);
    pos += engine::Vector2{rx, ry} * 0.01f;
  }
  engine::Color color = engine::Color::white();
  // About one particle in ten stays white.
  if (randomColor && engine::Random::Range(0.0f, 1.0f) >= 0.1f)
    color = Hue(engine::Random::Range(0.0f, 1.0f));
  engine::Vector2 velocity = direction * particleSpeed[k];
  float f = 1;
  switch (type) {
    case CustomParticleTypes::Fireworks:
      // Fireworks replace the table speed: x is random whatever the direction, and y follows
      // `direction` with a spread of a quarter.
      velocity.x = engine::Random::Range(-40.0f, 40.0f);
      velocity.y = direction.y * engine::Random::Range(0.75f, 1.25f);
      break;
    case CustomParticleTypes::Smoke:
    case CustomParticleTypes::RainShower:
    case CustomParticleTypes::Snow:
      // Varies the size only, not the velocity.
      f = engine::Random::Range(0.75f, 1.25f);
      break;
    case CustomParticleTypes::LiquidStream:
      velocity.x *= engine::Random::Range(0.9f, 1.1f);
      velocity.y *= engine::Random::Range(0.9f, 1.1f);
      break;
    default:
      break;
  }
  particles.emplace_back(pos, velocity, f * size, color);
}

void ParticlesController::Update() {
  UpdateParticles(engine::Time::deltaTime());
  RebuildMesh();
}

void ParticlesController::UpdateParticles(float dt) {
  const int k = Kind();
  // With `amount` 10 and a converted `speed` of 1 the timer gains 10 a second, so Bubble, with a
  // threshold of 10, emits once a second.
  if (isPlaying) spawnTimer += dt * speed * static_cast<float>(amount);
  if (spawnTimer >= 10 * particleSpawnTimes[k]) {
    // Reset rather than reduced, so a long frame causes one emission at most.
    spawnTimer = 0;
    SpawnParticles();
  }
  const float gravity = dt * speed * particleGravity[k] * 2;
  const float startSpeed = particleStartSpeed[k], endSpeed = particleEndSpeed[k];
  // Share of the life spent in this frame: at `speed` 1 a Bubble, with life 2, gains 0.5 a second.
  const float grow = dt * speed / particleLifeTime[k];
  const float move = dt * speed * 0.02f;
  const bool fades = type != CustomParticleTypes::Snow;
  // One pass that keeps the order: the survivors are packed to the front.
  size_t kept = 0;
  for (size_t i = 0; i < particles.size(); ++i) {
    CustomParticle& p = particles[i];
    // Taken before the age grows, so a new particle's first step uses 0.
    const float e = std::clamp(EaseIn(p.lifeTime), 0.0f, 1.0f);
    p.velocity.y -= gravity;
    const float drift = startSpeed + e * (endSpeed - startSpeed);
    p.position += (p.velocity + direction * speed * drift) * move;
    p.lifeTime += grow;
    // Stays opaque until e passes 1/3, a little over half the life, then fades to 0 at the end.
    if (fades) p.color.a = std::clamp(1.5f - 1.5f * e, 0.0f, 1.0f);
    if (p.lifeTime >= 1) continue;
    if (kept != i) particles[kept] = p;
    ++kept;
  }
  particles.resize(kept);
}

void ParticlesController::RebuildMesh() {
  // There is no mesh until Start has run.
  if (!mesh) return;
  float ax = 1, ay = 1;
  if (imageRes && imageRes->texture()) {
    const float a = 2.0f * static_cast<float>(imageRes->texture()->width()) / 100;
    const float b = 2.0f * static_cast<float>(imageRes->texture()->height()) / 100;
    // Stretches the longer side only: a 200 by 100 texture gives ax = 2, ay = 1.
    if (a > b)
      ax = a / b;
    else
      ay = b / a;
  }
  const int k = Kind();
  const float s0 = particleStartSizes[k], s1 = particleEndSizes[k];
  const size_t n = particles.size();
  // Must be read before the resizes below, which change these sizes. Quads cut off by a shrink
  // come back zeroed, so they count as new when the number grows again.
  const size_t oldQuads = std::min(mesh->triangles.size() / 6, mesh->uv.size() / 4);
  // The arrays keep their capacity from frame to frame.
  mesh->vertices.resize(4 * n);
  mesh->uv.resize(4 * n);
  mesh->colors.resize(4 * n);
  mesh->triangles.resize(6 * n);
  for (size_t i = 0; i < n; ++i) {
    const CustomParticle& p = particles[i];
    // Half the side of the quad: a new Bubble of size 1 gets 0.1 * 0.15 = 0.015 units.
    const float h = p.size * (s0 + (s1 - s0) * std::clamp(EaseOut(p.lifeTime), 0.0f, 1.0f)) * 0.15f;
    const float x0 = p.position.x - ax * h, x1 = p.position.x + ax * h;
    const float y0 = p.position.y - ay * h, y1 = p.position.y + ay * h;
    engine::Vector3* v = &mesh->vertices[4 * i];
    v[0] = {x0, y0, 0};
    v[1] = {x1, y0, 0};
    v[2] = {x0, y1, 0};
    v[3] = {x1, y1, 0};
    engine::Color* c = &mesh->colors[4 * i];
    c[0] = c[1] = c[2] = c[3] = p.color;
  }
  // Texture coordinates and indices depend only on the count: write the new quads only.
  for (size_t i = oldQuads; i < n; ++i) {
    engine::Vector2* uv = &mesh->uv[4 * i];
    uv[0] = {0, 0};
    uv[1] = {1, 0};
    uv[2] = {0, 1};
    uv[3] = {1, 1};
    const uint32_t b = static_cast<uint32_t>(4 * i);
    uint32_t* t = &mesh->triangles[6 * i];
    // Two triangles, 0-3-1 and 0-2-3, share the diagonal from lower left to upper right and have
    // the same winding.
    t[0] = b;
    t[1] = b + 3;
    t[2] = b + 1;
    t[3] = b;
    t[4] = b + 2;
    t[5] = b + 3;
  }
  // The vertices have moved, so the previous bounds no longer fit.
  mesh->RecalculateBounds();
}

}  // namespace game
