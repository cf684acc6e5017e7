#pragma once
// A tracker of ad impressions, registered with AnalyticsHelper.

#include <optional>
#include <string>

#include "kit/analytics/impression_data.h"
#include "kit/analytics/trackers.h"

namespace WimoWORKS {

class IOnTrackAdImpressionEvent {
 public:
  virtual ~IOnTrackAdImpressionEvent() = default;
  virtual Trackers GetTracker() = 0;
  // ad_impression_count: the lifetime count of shown ads, this one included;
  // impression_data may be none.
  virtual void TrackAdImpressionEvent(const std::string& ad_network_title,
                                      const std::string& ad_type,
                                      const std::string& ad_impression_count,
                                      const std::optional<std::string>& keyword,
                                      const ImpressionData* impression_data) = 0;
};

}  // namespace WimoWORKS
