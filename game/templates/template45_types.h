#pragma once
// Registers the decorate and dress-up scene's template for scene files.

#include "engine/scene/component_registry.h"

namespace game {

void RegisterTemplate45Types(engine::ComponentRegistry& r);

}  // namespace game
