#include "kit/foundation/log_config.h"

namespace WimoWORKS::Logging {

bool LogConfig::IsLogTypeEnabled(LogType logType) const {
  int flags = static_cast<int>(logType);
  return (selectedlogType & flags) == flags;
}

}  // namespace WimoWORKS::Logging
