#pragma once
// Registers every component, record and asset type of the modules the
// executable links, so scene files can name them.

#include "engine/scene/component_registry.h"

namespace app {

void RegisterAllTypes(engine::ComponentRegistry& registry);

}  // namespace app
