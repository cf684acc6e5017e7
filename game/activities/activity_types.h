#pragma once
// Registers the activity components (coin counter, payers, drag pieces,
// popups, locks, tools) for scene files.

#include "engine/scene/component_registry.h"

namespace game {

void RegisterGameActivityTypes(engine::ComponentRegistry& r);

// Adds the sorting layers the popups draw in ("UI" above "Default"); run
// once the world exists, before the first scene.
void AddGameSortingLayers();

}  // namespace game
