#pragma once
// Registers the panel controller, the in-game unit and its parts with their
// field tables, and the unit configuration asset.

namespace engine {
class ComponentRegistry;
}

namespace WimoWORKS {

void RegisterInGameAdTypes(engine::ComponentRegistry& registry);

}  // namespace WimoWORKS
