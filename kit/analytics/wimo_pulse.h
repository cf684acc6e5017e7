#pragma once
// The game's entry to custom analytics; forwards to WimoPulseListener, so
// calls made before the analytics client's connector registers are lost.
// Main thread.

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "kit/foundation/tools/wimo_pulse_listener.h"

namespace WimoWORKS {

class WimoPulse {
 public:
  static void TrackEvent(const std::string& eventName, const std::string& category,
                         const std::string& action, const std::string& label,
                         std::optional<double> value = std::nullopt,
                         std::function<void(int)> actionOnSent = nullptr) {
    WimoPulseListener::TrackCustomEvent(eventName, category, action, label, value,
                                        std::move(actionOnSent));
  }
  // timeSpent in seconds.
  static void TrackPageView(const std::string& label, std::optional<int> timeSpent = std::nullopt) {
    WimoPulseListener::TrackPageView(label, timeSpent);
  }
};

}  // namespace WimoWORKS
