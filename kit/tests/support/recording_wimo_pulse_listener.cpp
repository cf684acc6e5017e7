/*
 * Writes each report to the shared log as a single line, operation name first, then the arguments
 * in parameter order. Absent texts go through Text from the tracker recorder and other optional
 * values through Opt, so both read the same when missing. TrackCustomEvent is the one report that
 * also answers its caller.
 */
#include "kit/tests/support/recording_wimo_pulse_listener.h"

#include <sstream>
#include <utility>

#include "kit/foundation/tools/install_tracker_data.h"

namespace WimoWORKS::testing {

namespace {

template <typename T>
std::string Opt(const std::optional<T>& v) {
  if (!v) return "<none>";
  std::ostringstream s;
  s << *v;
  return s.str();
}

}  // namespace

void RecordingWimoPulseListener::TrackConfigLoaded(const std::string& _source, int _loadTime) {
  log->push_back("TrackConfigLoaded " + _source + "|" + std::to_string(_loadTime));
}

void RecordingWimoPulseListener::TrackFPS(int seconds, int fps_total, int fps_minute) {
  log->push_back("TrackFPS " + std::to_string(seconds) + "|" + std::to_string(fps_total) + "|" +
                 std::to_string(fps_minute));
}

void RecordingWimoPulseListener::TrackLocationFPS(const std::string& source, int fps) {
  log->push_back("TrackLocationFPS " + source + "|" + std::to_string(fps));
}

void RecordingWimoPulseListener::TrackCustomEvent(
    const std::string& eventName, const std::string& category, const std::string& action,
    const std::string& label, std::optional<double> value, std::function<void(int)> onEventSent) {
  // The line is logged before the callback runs, so whatever the callback records in the same log
  // comes after it.
  log->push_back("TrackCustomEvent " + eventName + "|" + category + "|" + action + "|" + label +
                 "|" + Opt(value));
  // An empty std::function would throw when called, hence the test. The answer arrives before this
  // method returns, on the caller's thread.
  if (onEventSent) onEventSent(custom_event_result);
}

void RecordingWimoPulseListener::TrackPageView(const std::string& label,
                                               std::optional<int> timeSpent) {
  log->push_back("TrackPageView " + label + "|" + Opt(timeSpent));
}

void RecordingWimoPulseListener::TrackAdLoaded(int adLoadTime, bool adLoadSuccess,
                                               const std::string& loadFailReason, int loadAttempt,
                                               const std::string& adNetworkName,
                                               const std::string& adFormat) {
  // The flag is spelled out as a word because std::to_string would print 1 or 0. A failed first
  // attempt after 500 ms reads "TrackAdLoaded 500|false|no fill|1|" followed by the network and
  // the format.
  log->push_back("TrackAdLoaded " + std::to_string(adLoadTime) + "|" +
                 (adLoadSuccess ? "true" : "false") + "|" + loadFailReason + "|" +
                 std::to_string(loadAttempt) + "|" + adNetworkName + "|" + adFormat);
}

void RecordingWimoPulseListener::TrackWimoclubConfigLoaded(const std::string& url, int time) {
  log->push_back("TrackWimoclubConfigLoaded " + url + "|" + std::to_string(time));
}

void RecordingWimoPulseListener::TrackInstall(const InstallTrackerData& data) {
  // The whole record is one JSON text, so an expected line depends on the exact output of ToJson.
  log->push_back("TrackInstall " + data.ToJson());
}

void RecordingWimoPulseListener::TrackAdFinished(const std::optional<std::string>& network,
                                                 const std::optional<std::string>& source,
                                                 const std::optional<std::string>& format,
                                                 const std::optional<std::string>& location) {
  log->push_back("TrackAdFinished " + Text(network) + "|" + Text(source) + "|" + Text(format) +
                 "|" + Text(location));
}

void RecordingWimoPulseListener::TrackAdClick(const std::optional<std::string>& network,
                                              const std::optional<std::string>& source,
                                              const std::optional<std::string>& format,
                                              const std::optional<std::string>& location) {
  log->push_back("TrackAdClick " + Text(network) + "|" + Text(source) + "|" + Text(format) + "|" +
                 Text(location));
}

void RecordingWimoPulseListener::TrackAdMisconfiguration(
    const std::string& location, const std::vector<AppConfigAd>& locationAds) {
  // Only the number of ads is kept, not their content: two ads at "menu" give
  // "TrackAdMisconfiguration menu|2".
  log->push_back("TrackAdMisconfiguration " + location + "|" + std::to_string(locationAds.size()));
}

}  // namespace WimoWORKS::testing
