#pragma once
// Makes the render module known to scene files: the component types with
// their fields, the enums they use, and the ".png" loader of Resources
// (a Texture2D, or a Sprite over the whole texture with its pivot at the
// centre and 100 pixels per unit). Call once at start-up, and again after
// Resources::Reset.

#include "engine/scene/component_registry.h"

namespace engine {

void RegisterRenderTypes(ComponentRegistry& registry);

}  // namespace engine
