#pragma once
// A tracker of impressions by day since the first launch, registered with
// AnalyticsHelper.

#include <string>

#include "kit/analytics/trackers.h"

namespace WimoWORKS {

class IOnTrackAdDayImpressionEvents {
 public:
  virtual ~IOnTrackAdDayImpressionEvents() = default;
  virtual Trackers GetTracker() = 0;
  // Day 0 is the first 24 hours after the first launch.
  virtual void TrackAdDayImpressionEvents(int days_since_install,
                                          const std::string& ad_network_title,
                                          const std::string& ad_type,
                                          const std::string& ad_impression_count) = 0;
};

}  // namespace WimoWORKS
