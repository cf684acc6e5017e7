#pragma once
// Makes the interface module known to scene files: the component types with
// their fields, the enums and records they use, and the font loader of
// Resources (".ttf" and ".otf" files become Fonts). Call once at start-up,
// and again after Resources::Reset.

#include "engine/scene/component_registry.h"

namespace engine {

void RegisterUiTypes(ComponentRegistry& registry);

}  // namespace engine
