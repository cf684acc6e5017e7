#pragma once
// Registers the console's components for scene files and prefabs.

#include "engine/scene/component_registry.h"

namespace WimoWORKS {

void RegisterConsoleTypes(engine::ComponentRegistry& registry);

}  // namespace WimoWORKS
