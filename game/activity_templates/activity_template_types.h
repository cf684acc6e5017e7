#pragma once
// Registers the activity scene templates with the component registry.

#include "engine/scene/component_registry.h"

namespace game {

void RegisterGameActivityTemplateTypes(engine::ComponentRegistry& r);

}  // namespace game
