#pragma once
// Registers the kit's component types so scene files can name them.

#include "engine/scene/component_registry.h"

namespace WimoWORKS {

void RegisterKitTypes(engine::ComponentRegistry& registry);

}  // namespace WimoWORKS
