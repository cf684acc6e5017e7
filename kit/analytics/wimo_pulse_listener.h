#pragma once
// Static proxy to the analytics client's connector; every operation does
// nothing while no listener is registered. Main thread.

#include <string>

#include "engine/core/static_reset.h"
#include "kit/analytics/i_wimo_pulse_base_listener.h"

namespace WimoWORKS {

class WimoPulseListener {
 public:
  // Back to the state at process start (registered for the test world).
  static void Reset();
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);
  // The registered listener (not owned); none until the connector registers.
  static inline IWimoPulseBaseListener* wimoPulseListener = nullptr;

  // `_source` is the request URL, "cached" or "embedded"; `_loadTime` in ms.
  static void TrackConfigLoaded(const std::string& _source, int _loadTime);
  static void TrackInstall(const InstallTrackerData& data);
};

}  // namespace WimoWORKS
