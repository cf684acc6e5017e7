#pragma once
// Registers the activity components (coin counter, payers, drag pieces) for
// scene files.

#include "engine/scene/component_registry.h"

namespace game {

void RegisterGameActivityTypes(engine::ComponentRegistry& r);

}  // namespace game
