#pragma once
// One event slot of a particle preset controller: an event key and the
// particle effect played for it (may be absent).

#include "engine/core/object.h"
#include "game/common/play_obj_event.h"
#include "game/particles/particles_controller.h"

namespace game {

class ParticleSlot {
 public:
  ParticleSlot() = default;

  PlayObjEvent eventKey() const { return m_eventKey; }
  void SetEventKey(PlayObjEvent k) { m_eventKey = k; }
  ParticlesController* particlesController() const { return m_particleWrapper.get(); }
  void SetParticlesController(ParticlesController* c) { m_particleWrapper = c; }

  // Nothing without a controller.
  void Play();
  void Stop();

  PlayObjEvent m_eventKey = PlayObjEvent::NONE;
  engine::Ref<ParticlesController> m_particleWrapper;
};

}  // namespace game
