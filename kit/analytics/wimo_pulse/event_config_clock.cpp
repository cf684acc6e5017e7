// The rule operations that read the client's clock, beside the client.

#include "kit/analytics/wimo_pulse/event_config.h"
#include "kit/analytics/wimo_pulse/wimo_pulse_wrapper.h"

namespace WimoWORKS::WimoPulse {

void EventConfig::UpdateStats(const WimoPulseEvent& event) {
  UpdateStats(event, WimoPulseWrapper::RealtimeSinceStartup());
}

void EventConfig::UpdateThrottling(const WimoPulseEvent& event) {
  UpdateThrottling(event, WimoPulseWrapper::RealtimeSinceStartup());
}

}  // namespace WimoWORKS::WimoPulse
