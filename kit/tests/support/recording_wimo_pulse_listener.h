/*
 * Declares a listener for tests that keeps what it is told in a public log. The log has the same
 * type as the one RecordingTracker writes to, so one log given to both shows reports and tracker
 * calls in their common order.
 */
#pragma once
// An analytics client connector that records every report it receives as one
// line "<operation> <arguments separated by '|'>" ("<none>" for an absent
// text). SetListener(&recorder) registers it; WimoPulseListener::Reset() in
// TearDown.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/foundation/tools/i_wimo_pulse_base_listener.h"
#include "kit/tests/support/recording_trackers.h"

namespace WimoWORKS::testing {

class RecordingWimoPulseListener : public IWimoPulseBaseListener {
 public:
  // The default argument is evaluated anew for each construction, so recorders made without a log
  // do not share one. A log passed in must not be null, since the methods write to it unchecked.
  explicit RecordingWimoPulseListener(std::shared_ptr<CallLog> log = std::make_shared<CallLog>())
      : log(std::move(log)) {}

  void TrackConfigLoaded(const std::string& _source, int _loadTime) override;
  void TrackFPS(int seconds, int fps_total, int fps_minute) override;
  void TrackLocationFPS(const std::string& source, int fps) override;
  // Answers onEventSent with custom_event_result.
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
  // Two different lists of the same length leave the same line.
  void TrackAdMisconfiguration(const std::string& location,
                               const std::vector<AppConfigAd>& locationAds) override;

  // Shared ownership lets a test keep the log and read it after the recorder is gone.
  std::shared_ptr<CallLog> log;
  // Read at the moment a custom event arrives, so a test must set it before the event is sent;
  // later changes affect only later events.
  int custom_event_result = 0;
};

}  // namespace WimoWORKS::testing
