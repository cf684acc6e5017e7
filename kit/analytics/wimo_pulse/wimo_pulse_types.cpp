/*
 * Gives the fixed texts for device types and send results: the first go into the "dt" member of an
 * event, the second into the log when a rule refuses one.
 */
#include "kit/analytics/wimo_pulse/wimo_pulse_types.h"

namespace WimoWORKS::WimoPulse {

const char* DeviceTypeName(DeviceType type) {
  switch (type) {
    case DeviceType::phone:
      return "phone";
    case DeviceType::tablet:
      return "tablet";
    case DeviceType::desktop:
      return "desktop";
  }
  // Reached for a number outside the enum, such as 7 cast to DeviceType. The switch has no
  // default, which lets a compiler point out an enumerator without a case.
  return "phone";
}

const char* SendResultName(SendResult result) {
  switch (result) {
    case SendResult::Success:
      return "Success";
    case SendResult::SuccessTrimmed:
      return "SuccessTrimmed";
    case SendResult::FailedSessionTooLong:
      return "FailedSessionTooLong";
    case SendResult::FailedEventTypeDisabled:
      return "FailedEventTypeDisabled";
    case SendResult::FailedEventConfigDoesNotExist:
      return "FailedEventConfigDoesNotExist";
    case SendResult::FailedEventDisabled:
      return "FailedEventDisabled";
    case SendResult::FailedEventPercentage:
      return "FailedEventPercentage";
    case SendResult::FailedEventTrackLimitsReached:
      return "FailedEventTrackLimitsReached";
    case SendResult::FailedThrottleLimitsReached:
      return "FailedThrottleLimitsReached";
    case SendResult::FailedParameterCountExceeded:
      return "FailedParameterCountExceeded";
    case SendResult::FailedServerError:
      return "FailedServerError";
  }
  // A value outside the enum gives an empty text, not null.
  return "";
}

}  // namespace WimoWORKS::WimoPulse
