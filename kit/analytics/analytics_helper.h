#pragma once
// Fans ad impressions, day-since-install counts and revenue reports out to the
// trackers registered for them, each filtered by a flag mask, and keeps the
// lifetime count of shown ads in the saved data. Trackers are not owned; they
// register at start-up and stay for the whole run. Main thread.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "kit/ads/ad_location.h"
#include "kit/analytics/i_on_track_ad_day_impression_events.h"
#include "kit/analytics/i_on_track_ad_impression_event.h"
#include "kit/analytics/i_on_track_ad_revenue_event.h"
#include "kit/analytics/impression_data.h"
#include "kit/analytics/trackers.h"

namespace WimoWORKS {

class AnalyticsHelper {
 public:
  using Trackers = ::WimoWORKS::Trackers;
  static constexpr const char* TOTAL_ADS_SHOWED_SAVE_KEY = "total_ads_finished";
  static constexpr int ALL_TRACKERS = 7;

  static inline std::vector<IOnTrackAdImpressionEvent*> onTrackAdImpressionEvents;
  static inline std::vector<IOnTrackAdRevenueEvent*> onTrackAdRevenueEvents;
  static inline std::vector<IOnTrackAdDayImpressionEvents*> onTrackAdDayImpressionEvents;

  // Only a "show" of a type other than "panel": the impression trackers, then
  // the day trackers, with the lifetime count. An absent placement gives an
  // absent keyword.
  static void TrackAdImpressions(const std::string& ad_network_title,
                                 const std::string& ad_event_type, const AdLocation* ad_location,
                                 const std::string& ad_type, const ImpressionData* impression_data,
                                 int trackers);
  // Every impression tracker whose flag lies within the mask; after the
  // analytics client's tracker (within the mask or not) a full-screen type
  // raises the ad services' OnAdImpression.
  static void TrackAdImpressionEvent(const std::string& ad_network_title,
                                     const std::string& ad_type,
                                     const std::string& ad_impression_count,
                                     const std::optional<std::string>& keyword, int trackers,
                                     const ImpressionData* impression_data);
  // The whole days since the first launch (UTC) to every day tracker within
  // the mask; nothing without a first launch time or with a clock more than
  // a day behind it.
  static void TrackAdDayImpressionEvents(const std::string& ad_network_title,
                                         const std::string& ad_type,
                                         const std::string& ad_impression_count, int trackers);
  // Only "revenue" with a record: every revenue tracker within the mask.
  static void TrackAdRevenueEvents(const std::string& ad_network_title,
                                   const std::string& ad_event_type, const AdLocation* ad_location,
                                   const std::string& ad_type,
                                   const ImpressionData* impression_data, int trackers);
  // One more shown ad in "total_ads_finished".
  static void IncreaseAdImpressionCounter();
  // The full-screen types: "interstitial", "interstitial_video", "video", "playable".
  static bool CheckAdType(const std::string& ad_type);

  // Raised once per full-screen impression; the ad services offer it to the
  // game as AdServices::OnAdImpression.
  static inline engine::Event<> onAdImpression;
  // Raises onAdImpression when it has subscribers.
  static void InvokeAdImpression();

  // Forgets every tracker and subscriber (tests).
  static void Reset();

 private:
  static bool WithinMask(Trackers tracker, int mask) {
    return (static_cast<int>(tracker) & ~mask) == 0;
  }
};

}  // namespace WimoWORKS
