#pragma once
// Static proxy to the analytics client's connector: each operation forwards
// its arguments unchanged to the registered listener; while none is
// registered every call is dropped (nothing is queued). Main thread.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/static_reset.h"
#include "kit/foundation/tools/i_wimo_pulse_base_listener.h"

namespace WimoWORKS {

class WimoPulseListener {
 public:
  // The registered listener (not owned); none until the connector registers.
  static inline IWimoPulseBaseListener* wimoPulseListener = nullptr;

  // Replaces the listener; none silences the proxy.
  static void SetListener(IWimoPulseBaseListener* listener) { wimoPulseListener = listener; }

  // `_source` is the request URL, "cached" or "embedded"; `_loadTime` in ms.
  static void TrackConfigLoaded(const std::string& _source, int _loadTime);
  static void TrackFPS(int seconds, int fps_total, int fps_minute);
  static void TrackLocationFPS(const std::string& source, int fps);
  static void TrackCustomEvent(const std::string& eventName, const std::string& category,
                               const std::string& action, const std::string& label,
                               std::optional<double> value = std::nullopt,
                               std::function<void(int)> onEventSent = nullptr);
  static void TrackPageView(const std::string& label, std::optional<int> timeSpent = std::nullopt);
  static void TrackAdLoaded(int adLoadTime, bool adLoadSuccess, const std::string& loadFailReason,
                            int loadAttempt, const std::string& adNetworkName,
                            const std::string& adFormat);
  static void TrackWimoclubConfigLoaded(const std::string& url, int time);
  static void TrackInstall(const InstallTrackerData& data);
  static void TrackAdFinished(const std::optional<std::string>& network,
                              const std::optional<std::string>& source,
                              const std::optional<std::string>& format,
                              const std::optional<std::string>& location);
  static void TrackAdClick(const std::optional<std::string>& network,
                           const std::optional<std::string>& source,
                           const std::optional<std::string>& format,
                           const std::optional<std::string>& location);
  static void TrackAdMisconfiguration(const std::string& location,
                                      const std::vector<AppConfigAd>& locationAds);

  // Drops the listener (tests).
  static void Reset() { wimoPulseListener = nullptr; }
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);
};

}  // namespace WimoWORKS
