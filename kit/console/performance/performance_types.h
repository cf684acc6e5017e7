#pragma once
// Registers the performance displays' components and records by name.

#include "engine/scene/component_registry.h"

namespace WimoWORKS {

void RegisterPerformanceTypes(engine::ComponentRegistry& registry);

}  // namespace WimoWORKS
