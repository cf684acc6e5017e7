#pragma once
// Registers the console tab contents of this module (and the performance
// displays they create) by name.

#include "engine/scene/component_registry.h"

namespace WimoWORKS {

void RegisterConsoleTabTypes(engine::ComponentRegistry& registry);

}  // namespace WimoWORKS
