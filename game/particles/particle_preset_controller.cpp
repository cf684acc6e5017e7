/*
 * Maps an event key to its particle slot by a linear search and forwards play and stop to that
 * slot; a key without a slot does nothing.
 */
#include "game/particles/particle_preset_controller.h"

namespace game {

std::shared_ptr<ParticleSlot> ParticlePresetController::GetSlot(PlayObjEvent _key) const {
  if (!m_particleSlots) return nullptr;
  // The list is public and may hold null entries, so each one is tested.
  for (const auto& s : *m_particleSlots)
    if (s && s->m_eventKey == _key) return s;
  return nullptr;
}

void ParticlePresetController::PlaySlot(PlayObjEvent _eventKey) {
  if (auto s = GetSlot(_eventKey)) s->Play();
}

void ParticlePresetController::StopSlot(PlayObjEvent _eventKey) {
  if (auto s = GetSlot(_eventKey)) s->Stop();
}

void ParticlePresetController::AddSlot(std::shared_ptr<ParticleSlot> _slot) {
  if (!_slot) return;
  if (GetSlot(_slot->m_eventKey)) return;
  if (!m_particleSlots) m_particleSlots.emplace();
  m_particleSlots->push_back(std::move(_slot));
}

}  // namespace game
