/*
 * Shakes a gathered set of objects from LateUpdate, driven by two countdowns that Play sets: the
 * whole effect and the time to the next jump. Start must run first, as it turns the authored
 * values into an interval and a height.
 */
#include "game/particles/particle_shake_screen.h"

#include "engine/core/random.h"
#include "engine/core/time.h"

namespace game {
namespace {

// Built on first use, so it is ready even for a call during static initialisation.
ParticleShakeScreen::ObjectSource& Source() {
  static ParticleShakeScreen::ObjectSource source;
  return source;
}

}  // namespace

void ParticleShakeScreen::SetObjectSource(ObjectSource source) {
  Source() = std::move(source);
}

void ParticleShakeScreen::Play() {
  m_playing = true;
  m_timeLeftEffect = EFFECT_TIME;
  m_timeLeftShake = speed;
  m_positionDelta = {};
}

void ParticleShakeScreen::Stop() {
  m_playing = false;
}

void ParticleShakeScreen::UpdateObjects(engine::Vector3 _delta) {
  if (!m_hasObjects) return;
  for (const auto& o : m_objects)
    if (o) o->transform()->SetPosition(o->transform()->position() + _delta);
}

void ParticleShakeScreen::Start() {
  m_playing = false;
  // From here on `speed` is the seconds between jumps: an authored 2 becomes 0.005.
  speed = 0.01f / speed;
  m_magnitude = static_cast<float>(amount) / 100.0f;
}

void ParticleShakeScreen::GatherObjects() {
  std::vector<engine::SceneObject*> found;
  if (!Source() || !Source()(found)) return;
  m_objects.clear();
  for (engine::SceneObject* o : found) m_objects.emplace_back(o);
  if (engine::SceneObject* bg = engine::SceneObject::Find(DEFAULT_BACKGROUND_NAME)) {
    m_objects.emplace_back(bg);
    m_background = bg;
    m_hasBackground = true;
  }
  m_hasObjects = true;
}

void ParticleShakeScreen::LateUpdate() {
  // Done before the playing test, so the objects are usually known before the first Play.
  if (!m_hasObjects) GatherObjects();
  if (!m_playing) return;
  const float dt = engine::Time::deltaTime();
  if (m_timeLeftEffect > 0) {
    if (m_timeLeftShake <= 0) {
      const float r = engine::Random::Range(-m_magnitude, m_magnitude);
      const engine::Vector3 offset{0, r, 0};
      // Adds only the change: going from 0.03 to -0.01 moves each object by -0.04.
      UpdateObjects(offset - m_positionDelta);
      m_positionDelta = offset;
      m_timeLeftShake = speed;
    }
    m_timeLeftShake -= dt;
  } else {
    UpdateObjects(-m_positionDelta);
    if (m_hasBackground && m_background) m_background->transform()->SetPosition({0, 0, 0});
    m_positionDelta = {};
    m_playing = false;
  }
  m_timeLeftEffect -= dt;
}

}  // namespace game
