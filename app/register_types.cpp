#include "register_types.h"

namespace app {

// One line per module, e.g. engine::RegisterRenderTypes(registry);
void RegisterAllTypes(engine::ComponentRegistry& registry) {
  (void)registry;
}

}  // namespace app
