#pragma once
// The analytics configuration the client downloads at every start: the
// tracking endpoint, the event switches, the session limit, throttling and
// one EventConfig per event name.
//
// Read by member name; a missing (or null) member keeps its default. A
// missing "defaultEvents" stays absent (the client refuses such a
// configuration), an empty list is kept as empty. Main thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/analytics/wimo_pulse/event_config.h"

namespace WimoWORKS::WimoPulse {

class WimoPulseConfig {
 public:
  std::optional<std::string> country;
  std::optional<std::string> trackingEndpoint;
  bool defaultEventsEnabled = false;
  bool customEventsEnabled = false;
  double maxSessionLength = 0;
  std::optional<std::string> value_schema;
  int32_t platformId = 0;
  int64_t timestamp = 0;
  bool eventThrottlingEnabled = false;
  int32_t eventThrottlingWindow = 0;
  int32_t eventThrottlingThreshold = 0;
  bool sessionEventCachingEnabled = true;
  std::optional<std::vector<EventConfig>> defaultEvents;
  std::vector<EventConfig> customEvents;

  // The configuration in `text`; none (with the reader's message in `error`)
  // when the text is not JSON, not an object, or a member has the wrong type.
  // Never throws.
  static std::optional<WimoPulseConfig> Parse(std::string_view text, std::string* error);

  // Gives every rule the global throttling when it is enabled.
  void UpdateEventThrottling();
  // The first default rule of that name, else the first custom one; null when none.
  EventConfig* GetConfigForEvent(std::string_view name);
};

}  // namespace WimoWORKS::WimoPulse
