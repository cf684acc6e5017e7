#include "register_types.h"

#include "kit/startup/kit_types.h"

namespace app {

// One line per module, e.g. engine::RegisterRenderTypes(registry);
void RegisterAllTypes(engine::ComponentRegistry& registry) {
  WimoWORKS::RegisterKitTypes(registry);
}

}  // namespace app
