#pragma once
// The small value types of the analytics client: event kinds, device
// classes, send results, a rule's key-value parameter and the event
// parameter dictionary.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace WimoWORKS::WimoPulse {

enum class EventType : int32_t { defaultEvent = 0, customEvent = 1 };

enum class DeviceType : int32_t { phone = 0, tablet = 1, desktop = 2 };
// "phone", "tablet" or "desktop".
const char* DeviceTypeName(DeviceType type);

enum class SendResult : int32_t {
  Success = 0,
  SuccessTrimmed = 1,
  FailedSessionTooLong = 2,
  FailedEventTypeDisabled = 3,
  FailedEventConfigDoesNotExist = 4,
  FailedEventDisabled = 5,
  FailedEventPercentage = 6,
  FailedEventTrackLimitsReached = 7,
  FailedThrottleLimitsReached = 8,
  FailedParameterCountExceeded = 9,
  FailedServerError = 10,
};
// The member's name ("FailedEventPercentage").
const char* SendResultName(SendResult result);

// One free parameter of an event rule.
struct KeyValue {
  std::optional<std::string> k;
  std::optional<std::string> v;
};

// Event parameters in insertion order; a null value is counted but not written.
using EventParameters = std::vector<std::pair<std::string, std::optional<std::string>>>;

}  // namespace WimoWORKS::WimoPulse
