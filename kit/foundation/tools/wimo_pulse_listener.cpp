/*
 * Passes analytics calls from the kit to whichever listener is registered at that moment. The
 * pointer is static and tested on each call, so it may be set, replaced or cleared between calls,
 * but the registered object must stay alive until then. Nothing is returned, so a caller cannot
 * tell a dropped call from a delivered one.
 */
#include "kit/foundation/tools/wimo_pulse_listener.h"

#include <utility>

namespace WimoWORKS {

void WimoPulseListener::TrackConfigLoaded(const std::string& _source, int _loadTime) {
  if (wimoPulseListener) wimoPulseListener->TrackConfigLoaded(_source, _loadTime);
}

void WimoPulseListener::TrackFPS(int seconds, int fps_total, int fps_minute) {
  if (wimoPulseListener) wimoPulseListener->TrackFPS(seconds, fps_total, fps_minute);
}

void WimoPulseListener::TrackLocationFPS(const std::string& source, int fps) {
  if (wimoPulseListener) wimoPulseListener->TrackLocationFPS(source, fps);
}

void WimoPulseListener::TrackCustomEvent(const std::string& eventName, const std::string& category,
                                         const std::string& action, const std::string& label,
                                         std::optional<double> value,
                                         std::function<void(int)> onEventSent) {
  // Without a listener onEventSent is neither kept nor called, so a caller must not depend on it.
  // It is moved because it is this function's own copy and is not used again.
  if (wimoPulseListener)
    wimoPulseListener->TrackCustomEvent(eventName, category, action, label, value,
                                        std::move(onEventSent));
}

void WimoPulseListener::TrackPageView(const std::string& label, std::optional<int> timeSpent) {
  // An absent timeSpent stays absent and does not become 0.
  if (wimoPulseListener) wimoPulseListener->TrackPageView(label, timeSpent);
}

void WimoPulseListener::TrackAdLoaded(int adLoadTime, bool adLoadSuccess,
                                      const std::string& loadFailReason, int loadAttempt,
                                      const std::string& adNetworkName,
                                      const std::string& adFormat) {
  // The values are not checked against each other: loadFailReason goes along even when
  // adLoadSuccess is true.
  if (wimoPulseListener)
    wimoPulseListener->TrackAdLoaded(adLoadTime, adLoadSuccess, loadFailReason, loadAttempt,
                                     adNetworkName, adFormat);
}

void WimoPulseListener::TrackWimoclubConfigLoaded(const std::string& url, int time) {
  if (wimoPulseListener) wimoPulseListener->TrackWimoclubConfigLoaded(url, time);
}

void WimoPulseListener::TrackInstall(const InstallTrackerData& data) {
  // WimoTools calls this on the first run and then asks the library to remove the records, so a
  // connector that registers afterwards does not receive that install.
  if (wimoPulseListener) wimoPulseListener->TrackInstall(data);
}

void WimoPulseListener::TrackAdFinished(const std::optional<std::string>& network,
                                        const std::optional<std::string>& source,
                                        const std::optional<std::string>& format,
                                        const std::optional<std::string>& location) {
  // Absent texts are passed on as absent; no placeholder is put in for them.
  if (wimoPulseListener) wimoPulseListener->TrackAdFinished(network, source, format, location);
}

void WimoPulseListener::TrackAdClick(const std::optional<std::string>& network,
                                     const std::optional<std::string>& source,
                                     const std::optional<std::string>& format,
                                     const std::optional<std::string>& location) {
  if (wimoPulseListener) wimoPulseListener->TrackAdClick(network, source, format, location);
}

void WimoPulseListener::TrackAdMisconfiguration(const std::string& location,
                                                const std::vector<AppConfigAd>& locationAds) {
  if (wimoPulseListener) wimoPulseListener->TrackAdMisconfiguration(location, locationAds);
}

}  // namespace WimoWORKS
