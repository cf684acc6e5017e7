#pragma once
// A tracker of ad revenue reports, registered with AnalyticsHelper.

#include <optional>
#include <string>

#include "kit/analytics/impression_data.h"
#include "kit/analytics/trackers.h"

namespace WimoWORKS {

class IOnTrackAdRevenueEvent {
 public:
  virtual ~IOnTrackAdRevenueEvent() = default;
  virtual Trackers GetTracker() = 0;
  // ad_impression_count is absent while no ad was ever counted.
  virtual void TrackAdRevenueEvent(const std::string& ad_network_title, const std::string& ad_type,
                                   const std::optional<std::string>& ad_impression_count,
                                   const std::optional<std::string>& keyword,
                                   const ImpressionData& impression_data) = 0;
};

}  // namespace WimoWORKS
