#pragma once
// Static proxy to the analytics client's connector; every operation does
// nothing while no listener is registered. Main thread.

#include <string>

#include "kit/foundation/tools/i_wimo_pulse_base_listener.h"

namespace WimoWORKS {

class WimoPulseListener {
 public:
  // The registered listener (not owned); none until the connector registers.
  static inline IWimoPulseBaseListener* wimoPulseListener = nullptr;

  // `_source` is the request URL, "cached" or "embedded"; `_loadTime` in ms.
  static void TrackConfigLoaded(const std::string& _source, int _loadTime);
  static void TrackInstall(const InstallTrackerData& data);
};

}  // namespace WimoWORKS
