/*
 * Passes each call straight to the registered listener in the caller's stack, and drops it when
 * none is set, keeping nothing for later.
 */
#include "kit/analytics/wimo_pulse_listener.h"

namespace WimoWORKS {

void WimoPulseListener::TrackConfigLoaded(const std::string& _source, int _loadTime) {
  if (wimoPulseListener) wimoPulseListener->TrackConfigLoaded(_source, _loadTime);
}

void WimoPulseListener::TrackInstall(const InstallTrackerData& data) {
  if (wimoPulseListener) wimoPulseListener->TrackInstall(data);
}

void WimoPulseListener::Reset() {
  wimoPulseListener = nullptr;
}

}  // namespace WimoWORKS
