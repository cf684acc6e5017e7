#pragma once
// Registers every component, record and asset type of the modules the
// executable links, so scene files can name them.

#include "engine/scene/component_registry.h"

namespace app {

void RegisterAllTypes(engine::ComponentRegistry& registry);

// Registers the stand-ins of the native libraries with the Java bridge.
void RegisterStandIns();

}  // namespace app
