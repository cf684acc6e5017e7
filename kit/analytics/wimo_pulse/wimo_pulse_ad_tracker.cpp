/*
 * Passes the ad impressions and revenue reports of AnalyticsHelper on to DefaultEvents. Init puts
 * one object on both of the helper's lists, and the two Track methods then forward what they are
 * given, adding AdServices::total_shown and the lifetime count that LifetimeCount reads out of
 * text. The tracker keeps no data of its own between calls.
 */
#include "kit/analytics/wimo_pulse/wimo_pulse_ad_tracker.h"

#include <charconv>

#include "kit/ads/ad_services.h"
#include "kit/analytics/analytics_helper.h"
#include "kit/analytics/wimo_pulse/default_events.h"
#include "kit/foundation/wimo_logger.h"

namespace WimoWORKS::WimoPulse {

// The unique_ptr in instances owns the tracker, so the bare pointers in both lists stay good when
// the vector grows. Each call adds another tracker to both lists.
WimoPulseAdTracker* WimoPulseAdTracker::Init() {
  instances.push_back(std::make_unique<WimoPulseAdTracker>());
  WimoPulseAdTracker* tracker = instances.back().get();
  AnalyticsHelper::onTrackAdImpressionEvents.push_back(tracker);
  AnalyticsHelper::onTrackAdRevenueEvents.push_back(tracker);
  return tracker;
}

int WimoPulseAdTracker::LifetimeCount(const std::optional<std::string>& ad_impression_count) {
  if (!ad_impression_count) return 0;
  const std::string& text = *ad_impression_count;
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be one number: "12" gives 12, while "12x" stops before the end, "+5" does
  // not start a number and "3000000000" does not fit, so these give 0.
  if (text.empty() || ec != std::errc() || ptr != end) {
    std::string line = "WimoPulseAdTracker: unreadable ad impression count '";
    line += text;
    line += "', reported as 0";
    Logging::WimoLogger::LogError(line);
    return 0;
  }
  return value;
}

void WimoPulseAdTracker::TrackAdImpressionEvent(const std::string& ad_network_title,
                                                const std::string& ad_type,
                                                const std::string& ad_impression_count,
                                                const std::optional<std::string>& keyword,
                                                const ImpressionData* impression_data) {
  int lifetime = LifetimeCount(ad_impression_count);
  // impression_data may be null here, unlike in TrackAdRevenueEvent; without it there is no
  // source, value or currency to pass, so the shorter overload is called.
  if (impression_data)
    DefaultEvents::TrackAdImpression(ad_network_title, impression_data->ad_source, ad_type,
                                     AdServices::total_shown, lifetime, keyword,
                                     impression_data->value, impression_data->currency);
  else
    DefaultEvents::TrackAdImpression(ad_network_title, ad_type, AdServices::total_shown, lifetime,
                                     keyword);
}

void WimoPulseAdTracker::TrackAdRevenueEvent(const std::string& ad_network_title,
                                             const std::string& ad_type,
                                             const std::optional<std::string>& ad_impression_count,
                                             const std::optional<std::string>& keyword,
                                             const ImpressionData& impression_data) {
  DefaultEvents::TrackAdRevenue(ad_network_title, impression_data.ad_source, ad_type,
                                AdServices::total_shown, LifetimeCount(ad_impression_count),
                                keyword, impression_data.value, impression_data.currency);
}

}  // namespace WimoWORKS::WimoPulse
