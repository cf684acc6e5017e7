#include "kit/foundation/log_config.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/field_table.h"

namespace WimoWORKS::Logging {

// Comparing with `flags` requires all the bits asked for, not just one. Mask 5 passes Error (4)
// but not Warning (2); the default -1 has each bit set and passes all kinds.
bool LogConfig::IsLogTypeEnabled(LogType logType) const {
  int flags = static_cast<int>(logType);
  return (selectedlogType & flags) == flags;
}

void LogConfig::RegisterType(engine::ComponentRegistry& registry) {
  registry.RegisterAsset<LogConfig>(
      ASSET_NAME,
      engine::FieldTable<LogConfig>().Field("selectedlogType", &LogConfig::selectedlogType));
}

}  // namespace WimoWORKS::Logging
