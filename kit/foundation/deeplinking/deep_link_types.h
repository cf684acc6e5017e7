#pragma once
// Registers the deep-link manager, its configuration asset and records so
// scene and asset files can name them.

#include "engine/scene/component_registry.h"

namespace WimoWORKS {

void RegisterDeepLinkTypes(engine::ComponentRegistry& registry);

}  // namespace WimoWORKS
