#pragma once
// Registers the test ad network's scene components for scene and prefab files.

#include "engine/scene/component_registry.h"

namespace WimoWORKS {

void RegisterTestAdsTypes(engine::ComponentRegistry& registry);

}  // namespace WimoWORKS
