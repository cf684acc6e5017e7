#pragma once
// The analytics client's ad tracker (flag wimopulse): impressions become
// "ad_impression" (long form with impression data, short form without) and
// revenue reports become "ad_revenue". Made once by its start-up hook before
// the first scene and kept for the run. Main thread.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/static_reset.h"
#include "kit/analytics/i_on_track_ad_impression_event.h"
#include "kit/analytics/i_on_track_ad_revenue_event.h"

namespace WimoWORKS::WimoPulse {

class WimoPulseAdTracker : public IOnTrackAdImpressionEvent, public IOnTrackAdRevenueEvent {
 public:
  // A new tracker appended to the dispatcher's impression and revenue lists.
  static WimoPulseAdTracker* Init();

  Trackers GetTracker() override { return Trackers::wimopulse; }
  void TrackAdImpressionEvent(const std::string& ad_network_title, const std::string& ad_type,
                              const std::string& ad_impression_count,
                              const std::optional<std::string>& keyword,
                              const ImpressionData* impression_data) override;
  void TrackAdRevenueEvent(const std::string& ad_network_title, const std::string& ad_type,
                           const std::optional<std::string>& ad_impression_count,
                           const std::optional<std::string>& keyword,
                           const ImpressionData& impression_data) override;

  // The lifetime count as a number: 0 when absent; an unreadable text is
  // logged and counts as 0.
  static int LifetimeCount(const std::optional<std::string>& ad_impression_count);

  static void Reset() { instances.clear(); }
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);

 private:
  // Every tracker made lives for the run (the dispatcher holds bare pointers).
  static inline std::vector<std::unique_ptr<WimoPulseAdTracker>> instances;
};

}  // namespace WimoWORKS::WimoPulse
