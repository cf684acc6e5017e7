#pragma once
// The scene types of the self-tests' page and controller, and the self-test
// classes of this build under their full names.

#include "engine/scene/component_registry.h"

namespace WimoWORKS {

void RegisterIntegrationTestTypes(engine::ComponentRegistry& registry);
// Every self-test class of the kit into IntegrationTestRegistry.
void RegisterIntegrationTestClasses();

}  // namespace WimoWORKS
