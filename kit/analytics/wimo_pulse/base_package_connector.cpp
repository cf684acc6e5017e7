/*
 * Connects the kit's listener interfaces to the built-in analytics events. BasePackageConnector
 * receives calls from the listener proxy and hands each to DefaultEvents. FPSTrackerListener is
 * offered to the frame-rate controller and reads its reporting times from the event rules once the
 * analytics client is initialized. After that, each minute's report from the controller is checked
 * against the next configured time, and DefaultEvents is called only when that time is reached.
 */
#include "kit/analytics/wimo_pulse/base_package_connector.h"

#include <charconv>
#include <string_view>

#include "kit/analytics/fps_tracker_controller.h"
#include "kit/analytics/wimo_pulse/default_events.h"
#include "kit/analytics/wimo_pulse/wimo_pulse_wrapper.h"
#include "kit/foundation/tools/wimo_pulse_listener.h"

namespace WimoWORKS::WimoPulse {

BasePackageConnector* BasePackageConnector::Init() {
  instances.push_back(std::make_unique<BasePackageConnector>());
  // The proxy gets a bare pointer; the connector stays owned by instances, which also keeps
  // earlier connectors alive.
  WimoPulseListener::SetListener(instances.back().get());
  return instances.back().get();
}

void BasePackageConnector::TrackConfigLoaded(const std::string& _source, int _loadTime) {
  DefaultEvents::TrackConfigLoaded(_source, _loadTime);
}

// Sends at once; the configured reporting times apply only to FPSTrackerListener::Track.
void BasePackageConnector::TrackFPS(int seconds, int fps_total, int fps_minute) {
  DefaultEvents::TrackFPS(seconds, fps_total, fps_minute);
}

void BasePackageConnector::TrackLocationFPS(const std::string& source, int fps) {
  DefaultEvents::TrackLocationFPS(source, fps);
}

void BasePackageConnector::TrackCustomEvent(const std::string& eventName,
                                            const std::string& category,
                                            const std::string& action, const std::string& label,
                                            std::optional<double> value,
                                            std::function<void(int)> onEventSent) {
  DefaultEvents::TrackCustomEvent(eventName, category, action, label, value,
                                  [onEventSent = std::move(onEventSent)](SendResult result) {
                                    // The wrapper is passed on even when the caller gave no
                                    // callback, so the inner function has to be tested before the
                                    // call. The result reaches the caller as a plain int.
                                    if (onEventSent) onEventSent(static_cast<int>(result));
                                  });
}

void BasePackageConnector::TrackPageView(const std::string& label, std::optional<int> timeSpent) {
  DefaultEvents::TrackPageView(label, timeSpent);
}

void BasePackageConnector::TrackAdLoaded(int adLoadTime, bool adLoadSuccess,
                                         const std::string& loadFailReason, int loadAttempt,
                                         const std::string& adNetworkName,
                                         const std::string& adFormat) {
  DefaultEvents::TrackAdLoaded(adLoadTime, adLoadSuccess, loadFailReason, loadAttempt,
                               adNetworkName, adFormat);
}

void BasePackageConnector::TrackWimoclubConfigLoaded(const std::string& url, int time) {
  DefaultEvents::TrackWimoclubConfigLoaded(url, time);
}

void BasePackageConnector::TrackInstall(const InstallTrackerData& data) {
  DefaultEvents::TrackInstall(data);
}

void BasePackageConnector::TrackAdFinished(const std::optional<std::string>& network,
                                           const std::optional<std::string>& source,
                                           const std::optional<std::string>& format,
                                           const std::optional<std::string>& location) {
  DefaultEvents::TrackAdFinishedEvent(network, source, format, location);
}

void BasePackageConnector::TrackAdClick(const std::optional<std::string>& network,
                                        const std::optional<std::string>& source,
                                        const std::optional<std::string>& format,
                                        const std::optional<std::string>& location) {
  DefaultEvents::TrackAdClickEvent(network, source, format, location);
}

void BasePackageConnector::TrackAdMisconfiguration(const std::string& location,
                                                   const std::vector<AppConfigAd>& locationAds) {
  // Collects pointers into locationAds instead of copying the ads, so they are good only while the
  // caller's vector exists unchanged.
  std::vector<const AppConfigAd*> ads;
  ads.reserve(locationAds.size());
  for (const AppConfigAd& ad : locationAds) ads.push_back(&ad);
  DefaultEvents::TrackAdMisconfigurationEvent(location, ads);
}

FPSTrackerListener* FPSTrackerListener::Init() {
  instances.push_back(std::make_unique<FPSTrackerListener>());
  // If the controller already has a listener, this one is kept in instances but gets no reports
  // from it.
  FPSTrackerController::SetFpsTracker(instances.back().get());
  return instances.back().get();
}

FPSTrackerListener::FPSTrackerListener() {
  // Covers both start-up orders: if the client is already initialized the times are read now,
  // otherwise when OnInitialized is raised. The callback captures this, so the listener must stay
  // at its address; it is held by unique_ptr, so growth of instances does not move it.
  if (WimoPulseWrapper::IsInitialized())
    OnWimoPulseLoaded();
  else
    loaded = WimoPulseWrapper::OnInitialized.Subscribe([this] { OnWimoPulseLoaded(); });
}

std::optional<std::string> FPSTrackerListener::GetAnalyticsValues() {
  const EventConfig* rule = WimoPulseWrapper::GetConfigForEvent(DefaultEvents::EVENT_NAME_FPS);
  return rule ? rule->GetString("tracked_on", std::nullopt) : std::nullopt;
}

void FPSTrackerListener::OnWimoPulseLoaded() {
  std::optional<std::string> values = GetAnalyticsValues();
  // Without configured times tracked_on stays unset, and CanSendEvent keeps answering false.
  if (!values) return;
  std::vector<int> list;
  // The view points into values, which must stay alive and unchanged until the loop ends.
  std::string_view rest = *values;
  while (true) {
    size_t sep = rest.find(';');
    std::string_view piece = rest.substr(0, sep);
    int v = 0;
    const char* end = piece.data() + piece.size();
    auto [ptr, ec] = std::from_chars(piece.data(), end, v);
    // Keeps a piece only if all of it is a number in int range. "60;;x;300" gives 60 and 300,
    // while " 60" is dropped because from_chars does not skip blanks.
    if (!piece.empty() && ec == std::errc() && ptr == end) list.push_back(v);
    // The test comes after the piece is stored, so the last entry counts without a closing
    // semicolon.
    if (sep == std::string_view::npos) break;
    rest.remove_prefix(sep + 1);
  }
  tracked_on = std::move(list);
}

bool FPSTrackerListener::CanSendEvent() {
  // Turns false for good once the index has passed the last entry, which ends reporting for the
  // run.
  return tracked_on && currently_tracked_index < static_cast<int>(tracked_on->size());
}

void FPSTrackerListener::Track(int seconds, int fps_total, int fps_minute) {
  // Also guards the index below, since Track may be called without asking CanSendEvent first.
  if (!CanSendEvent()) return;
  // Times are taken in configured order, without sorting, and one call uses up at most one. The
  // controller reports in steps of 60 seconds, so with "60;90;300" events go out at 60, 120 and
  // 300. With "300;60" nothing is sent before 300, and the 60 is used by the report at 360.
  if (seconds >= (*tracked_on)[static_cast<size_t>(currently_tracked_index)]) {
    ++currently_tracked_index;
    DefaultEvents::TrackFPS(seconds, fps_total, fps_minute);
  }
}

}  // namespace WimoWORKS::WimoPulse
