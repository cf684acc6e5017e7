#pragma once
// The analytics client's reporting interface, implemented by its connector.
// Code that must not depend on the client reports through WimoPulseListener.
// Texts that may be absent are optionals. Main thread.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/foundation/config/app_config_ad.h"

namespace WimoWORKS {
class InstallTrackerData;
}

class IWimoPulseBaseListener {
 public:
  virtual ~IWimoPulseBaseListener() = default;
  // A configuration was loaded: its source and the load time in ms.
  virtual void TrackConfigLoaded(const std::string& _source, int _loadTime) = 0;
  virtual void TrackFPS(int seconds, int fps_total, int fps_minute) = 0;
  virtual void TrackLocationFPS(const std::string& source, int fps) = 0;
  // onEventSent receives the client's send result code.
  virtual void TrackCustomEvent(const std::string& eventName, const std::string& category,
                                const std::string& action, const std::string& label,
                                std::optional<double> value,
                                std::function<void(int)> onEventSent) = 0;
  // timeSpent in seconds.
  virtual void TrackPageView(const std::string& label, std::optional<int> timeSpent) = 0;
  // adLoadTime in ms.
  virtual void TrackAdLoaded(int adLoadTime, bool adLoadSuccess, const std::string& loadFailReason,
                             int loadAttempt, const std::string& adNetworkName,
                             const std::string& adFormat) = 0;
  virtual void TrackWimoclubConfigLoaded(const std::string& url, int time) = 0;
  virtual void TrackInstall(const WimoWORKS::InstallTrackerData& data) = 0;
  virtual void TrackAdFinished(const std::optional<std::string>& network,
                               const std::optional<std::string>& source,
                               const std::optional<std::string>& format,
                               const std::optional<std::string>& location) = 0;
  virtual void TrackAdClick(const std::optional<std::string>& network,
                            const std::optional<std::string>& source,
                            const std::optional<std::string>& format,
                            const std::optional<std::string>& location) = 0;
  virtual void TrackAdMisconfiguration(const std::string& location,
                                       const std::vector<WimoWORKS::AppConfigAd>& locationAds) = 0;
};
