#pragma once

namespace engine {

class ComponentRegistry;

// Registers the colliders and Rigidbody2D for scene files.
void RegisterPhysicsTypes(ComponentRegistry& r);

}  // namespace engine
