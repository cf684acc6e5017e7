#pragma once
// Registers the scene-flow components for scene files.

#include "engine/scene/component_registry.h"

namespace game {

void RegisterGameFlowTypes(engine::ComponentRegistry& r);

}  // namespace game
