#pragma once
// Ties particle effects to a play object's events: a list of slots, each an
// event key with one ParticlesController. Slots are shared by reference: a
// slot added to a second controller is the same record. The list may be
// absent until a slot is added. Main thread only.

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "game/particles/particle_slot.h"

namespace game {

class ParticlePresetController : public engine::Component {
 public:
  using SlotList = std::vector<std::shared_ptr<ParticleSlot>>;

  // The first slot of the key; null without a list or such a slot.
  std::shared_ptr<ParticleSlot> GetSlot(PlayObjEvent _key) const;
  void PlaySlot(PlayObjEvent _eventKey);
  void StopSlot(PlayObjEvent _eventKey);
  // Appends the slot unless its key already has one; creates the list.
  void AddSlot(std::shared_ptr<ParticleSlot> _slot);
  // The list itself; null while there is none.
  SlotList* GetSlotsList() { return m_particleSlots ? &*m_particleSlots : nullptr; }

  const char* TypeName() const override { return "ParticlePresetController"; }

  std::optional<SlotList> m_particleSlots;
};

}  // namespace game
