#pragma once
// Registers the intro scene's component types so scene files can name them.

#include "engine/scene/component_registry.h"

namespace WimoWORKS {

void RegisterIntroTypes(engine::ComponentRegistry& registry);

}  // namespace WimoWORKS
