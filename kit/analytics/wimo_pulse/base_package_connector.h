#pragma once
// The analytics package's side of the listener proxy and the frame-rate
// controller: BasePackageConnector turns each listener operation into a
// built-in event; FPSTrackerListener reports the overall frame rate at the
// configured seconds ("tracked_on" of the "fps" rule). Made once by their
// start-up hooks before the first scene. Main thread.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/static_reset.h"
#include "kit/analytics/i_fps_tracker_listener.h"
#include "kit/foundation/tools/i_wimo_pulse_base_listener.h"

namespace WimoWORKS::WimoPulse {

class BasePackageConnector : public IWimoPulseBaseListener {
 public:
  // A new connector becomes the proxy's single listener, replacing any other.
  static BasePackageConnector* Init();

  void TrackConfigLoaded(const std::string& _source, int _loadTime) override;
  void TrackFPS(int seconds, int fps_total, int fps_minute) override;
  void TrackLocationFPS(const std::string& source, int fps) override;
  void TrackCustomEvent(const std::string& eventName, const std::string& category,
                        const std::string& action, const std::string& label,
                        std::optional<double> value, std::function<void(int)> onEventSent) override;
  void TrackPageView(const std::string& label, std::optional<int> timeSpent) override;
  void TrackAdLoaded(int adLoadTime, bool adLoadSuccess, const std::string& loadFailReason,
                     int loadAttempt, const std::string& adNetworkName,
                     const std::string& adFormat) override;
  void TrackWimoclubConfigLoaded(const std::string& url, int time) override;
  void TrackInstall(const InstallTrackerData& data) override;
  void TrackAdFinished(const std::optional<std::string>& network,
                       const std::optional<std::string>& source,
                       const std::optional<std::string>& format,
                       const std::optional<std::string>& location) override;
  void TrackAdClick(const std::optional<std::string>& network,
                    const std::optional<std::string>& source,
                    const std::optional<std::string>& format,
                    const std::optional<std::string>& location) override;
  void TrackAdMisconfiguration(const std::string& location,
                               const std::vector<AppConfigAd>& locationAds) override;

  static void Reset() { instances.clear(); }
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);

 private:
  // Every connector made lives for the run (the proxy holds a bare pointer).
  static inline std::vector<std::unique_ptr<BasePackageConnector>> instances;
};

class FPSTrackerListener : public IFPSTrackerListener {
 public:
  // A new listener offered to the frame-rate controller (the first one wins).
  static FPSTrackerListener* Init();

  FPSTrackerListener();
  bool CanSendEvent() override;
  void Track(int seconds, int fps_total, int fps_minute) override;

  // "tracked_on" of the client's "fps" rule; none without rule or parameter.
  static std::optional<std::string> GetAnalyticsValues();
  const std::optional<std::vector<int>>& TrackedOn() const { return tracked_on; }

  static void Reset() { instances.clear(); }
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);

 private:
  void OnWimoPulseLoaded();

  int currently_tracked_index = 0;
  std::optional<std::vector<int>> tracked_on;
  engine::Subscription loaded;
  static inline std::vector<std::unique_ptr<FPSTrackerListener>> instances;
};

}  // namespace WimoWORKS::WimoPulse
