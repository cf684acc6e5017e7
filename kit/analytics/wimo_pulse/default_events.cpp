#include "kit/analytics/wimo_pulse/default_events.h"

#include "kit/analytics/wimo_pulse/wimo_pulse_wrapper.h"

namespace WimoWORKS::WimoPulse {

EventParameters& DefaultEvents::ReusedDictionary() {
  if (reusedDictionary.capacity() == 0) reusedDictionary.reserve(16);
  reusedDictionary.clear();
  return reusedDictionary;
}

void DefaultEvents::TrackWimopulseConfigLoaded(const std::string& link, int64_t timeMs) {
  EventParameters& p = ReusedDictionary();
  p.emplace_back("u", link);
  p.emplace_back("t", std::to_string(timeMs));
  WimoPulseWrapper::TryTrackEvent(EVENT_NAME_WIMOPULSE_CONFIG, &p, EventType::defaultEvent);
}

void DefaultEvents::Reset() {
  EventParameters().swap(reusedDictionary);
}

}  // namespace WimoWORKS::WimoPulse
