#pragma once
// The kit's log-type mask, a settings asset ("LogConfig.asset" in the
// packaged resources, type "LogConfig", field "selectedlogType"). The log
// operations do not consult it; it is offered to builds that want to filter.

#include "engine/scene/asset.h"

namespace engine {
class ComponentRegistry;
}

namespace WimoWORKS::Logging {

// The kit's log kinds, as flags.
enum class LogType : int { Info = 1, Warning = 2, Error = 4, Format = 8, Exception = 16 };

class LogConfig : public engine::Asset {
 public:
  // The packaged asset's name.
  static constexpr const char* ASSET_NAME = "LogConfig";

  // Every flag set by default.
  int selectedlogType = -1;

  // True when every flag of `logType` is in the mask.
  bool IsLogTypeEnabled(LogType logType) const;

  // Makes "LogConfig" loadable from ".asset" files.
  static void RegisterType(engine::ComponentRegistry& registry);
};

}  // namespace WimoWORKS::Logging
