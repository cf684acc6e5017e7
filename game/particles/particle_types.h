#pragma once
// Registers the particle module's types for scene files: the effect kind
// names, the particle slot record, ParticlesController and
// ParticlePresetController (whose "m_particleSlots" is a list of slot
// records; the controller's own list is made from them).

#include "engine/scene/component_registry.h"

namespace game {

void RegisterGameParticleTypes(engine::ComponentRegistry& registry);

}  // namespace game
