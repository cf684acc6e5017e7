#pragma once
// The Singular ad tracker (flag singular): impressions become Singular
// events, and a record becomes an ad-revenue report. A report goes to the
// SDK only once it was started with the child-directed settings; before that
// (or with no SDK, or tracking stopped for want of credentials) it is dropped
// with a log line. Main thread.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/static_reset.h"
#include "kit/analytics/i_on_track_ad_day_impression_events.h"
#include "kit/analytics/i_on_track_ad_impression_event.h"

class SingularAdTracking : public WimoWORKS::IOnTrackAdImpressionEvent,
                           public WimoWORKS::IOnTrackAdDayImpressionEvents {
 public:
  // Start-up hook: one tracker, first in the day trackers, then in the
  // impression trackers.
  static void Init();

  WimoWORKS::Trackers GetTracker() override { return WimoWORKS::Trackers::singular; }
  void TrackAdImpressionEvent(const std::string& ad_network_title, const std::string& ad_type,
                              const std::string& ad_impression_count,
                              const std::optional<std::string>& keyword,
                              const WimoWORKS::ImpressionData* impression_data) override;
  void TrackAdDayImpressionEvents(int days_since_install, const std::string& ad_network_title,
                                  const std::string& ad_type,
                                  const std::string& ad_impression_count) override;

  // Drops the tracker made by Init (registered for the test world).
  static void Reset();
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);

 private:
  static inline std::unique_ptr<SingularAdTracking> instance;
};
