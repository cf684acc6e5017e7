#pragma once
// Registers the arcade scenes (runner, spawner, catch) for scene files: their
// templates, figures and road objects.

#include "engine/scene/component_registry.h"

namespace game {

void RegisterArcadeTypes(engine::ComponentRegistry& r);

}  // namespace game
