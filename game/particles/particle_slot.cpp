/*
 * Forwards an event slot's play and stop to its controller, if any.
 */
#include "game/particles/particle_slot.h"

namespace game {

void ParticleSlot::Play() {
  if (ParticlesController* c = m_particleWrapper.get()) c->Play();
}

void ParticleSlot::Stop() {
  if (ParticlesController* c = m_particleWrapper.get()) c->Stop();
}

}  // namespace game
