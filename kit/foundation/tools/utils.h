#pragma once
// Names and message reading shared by the native tools bridge and facade.

#include <optional>
#include <string>

#include "engine/java/java_host_activity.h"
#include "kit/foundation/tools/wimo_tools_async_data.h"
#include "kit/foundation/tools/wimo_tools_event_data.h"

namespace WimoWORKS::Tools {

class Utils {
 public:
  static constexpr const char* ANDROID_NATIVE_BRIDGE_CLASS = "com.wimoworks.tools.vexa.VexaBridge";
  static constexpr const char* LISTENER_INTERFACE = "com.wimoworks.tools.vexa.IVexaListener";
  static constexpr const char* VEXA_ACTIVITY_CLASS = engine::JavaHostActivity::kClassName;

  // Reads an event message (members by name, others ignored). Empty, with the
  // reason, when the text is not a JSON object or "key" or "value" is neither
  // a string nor null. Never throws.
  static std::optional<WimoToolsEventData> ParseEventJson(const std::string& json,
                                                          std::string* error = nullptr);
};

}  // namespace WimoWORKS::Tools
