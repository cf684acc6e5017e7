#pragma once
// The analytics client's built-in events: each operation turns typed
// arguments into the string parameters of one default event and tracks it.
// One reused dictionary serves every operation. Main thread.

#include <cstdint>
#include <string>

#include "kit/analytics/wimo_pulse/wimo_pulse_types.h"

namespace WimoWORKS::WimoPulse {

class DefaultEvents {
 public:
  static constexpr const char* EVENT_NAME_WIMOPULSE_CONFIG = "wimopulse_config";

  // The shared dictionary, emptied.
  static EventParameters& ReusedDictionary();

  // "wimopulse_config": "u" the link, "t" the client's clock origin in ms.
  static void TrackWimopulseConfigLoaded(const std::string& link, int64_t timeMs);

  static void Reset();

 private:
  static inline EventParameters reusedDictionary;
};

}  // namespace WimoWORKS::WimoPulse
