/*
 * Keeps one JSON text per event name in the saved data until a send succeeds, so repeated attempts
 * reuse the stored text.
 */
#include "kit/analytics/wimo_pulse/event_cache.h"

#include "kit/analytics/wimo_pulse/wimo_pulse_event.h"
#include "kit/foundation/saved_data/saved_data.h"

namespace WimoWORKS::WimoPulse {

std::string EventCache::Key(const WimoPulseEvent& event) {
  return std::string(KEY_PREFIX) + event.eventName.Value();
}

void EventCache::TryGetCachedEvent(WimoPulseEvent& event, std::string* out) {
  std::string key = Key(event);
  // Registered for stored and new texts alike; the key is copied because the result can arrive
  // after this call returns.
  event.AddResultListener([key](SendResult result) {
    if (result == SendResult::Success) SavedData::DeleteKey(key);
  });
  std::string stored = SavedData::GetJSON(key, "");
  if (!stored.empty()) {
    *out = std::move(stored);
    return;
  }
  event.WriteJson(out);
  SavedData::SetJSON(key, *out);
}

}  // namespace WimoWORKS::WimoPulse
