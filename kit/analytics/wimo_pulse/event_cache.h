#pragma once
// The stored text of mandatory events: the first attempt stores the event's
// JSON in the saved data, every later attempt (across restarts too) sends
// that same text, and a Success result deletes it. Main thread.

#include <string>

namespace WimoWORKS::WimoPulse {

class WimoPulseEvent;

class EventCache {
 public:
  static constexpr const char* KEY_PREFIX = "wimo_pulse_cached_event_";

  // The event's text for this attempt, into `out`.
  static void TryGetCachedEvent(WimoPulseEvent& event, std::string* out);
  static std::string Key(const WimoPulseEvent& event);
};

}  // namespace WimoWORKS::WimoPulse
