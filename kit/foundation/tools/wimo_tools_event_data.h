#pragma once
// One event message of the native tools library: {"key": ..., "value": ...}.

#include <optional>
#include <string>

namespace WimoWORKS::Tools {

struct WimoToolsEventData {
  std::optional<std::string> key;
  std::optional<std::string> value;
};

}  // namespace WimoWORKS::Tools
