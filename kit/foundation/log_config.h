#pragma once
// The kit's log-type mask. The log operations do not consult it; it is
// offered to builds that want to filter.

namespace WimoWORKS::Logging {

// The kit's log kinds, as flags.
enum class LogType : int { Info = 1, Warning = 2, Error = 4, Format = 8, Exception = 16 };

class LogConfig {
 public:
  // Every flag set by default.
  int selectedlogType = -1;

  // True when every flag of `logType` is in the mask.
  bool IsLogTypeEnabled(LogType logType) const;
};

}  // namespace WimoWORKS::Logging
