#include "register_types.h"

#include "engine/animation/animation_types.h"
#include "engine/audio/audio_types.h"
#include "engine/physics/physics_types.h"
#include "kit/startup/kit_types.h"

namespace app {

// One line per module, e.g. engine::RegisterRenderTypes(registry);
void RegisterAllTypes(engine::ComponentRegistry& registry) {
  engine::RegisterPhysicsTypes(registry);
  engine::RegisterAudioTypes(registry);
  engine::RegisterAnimationTypes(registry);
  WimoWORKS::RegisterKitTypes(registry);
}

}  // namespace app
