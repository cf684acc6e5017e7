#pragma once
// The Firebase ad tracker (flag firebase): impressions become "ad_finished",
// milestone, day and first-day events through FirebaseWrapper, plus the
// direct "ad_impression" revenue event. Main thread.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/static_reset.h"
#include "kit/analytics/i_on_track_ad_day_impression_events.h"
#include "kit/analytics/i_on_track_ad_impression_event.h"

class FirebaseAdTrackingListener : public WimoWORKS::IOnTrackAdImpressionEvent,
                                   public WimoWORKS::IOnTrackAdDayImpressionEvents {
 public:
  static constexpr const char* DEFAULT_CURRENCY = "USD";

  // Start-up hook: one listener, first in the day trackers, then in the
  // impression trackers.
  static void Init();

  WimoWORKS::Trackers GetTracker() override { return WimoWORKS::Trackers::firebase; }
  void TrackAdImpressionEvent(const std::string& ad_network_title, const std::string& ad_type,
                              const std::string& ad_impression_count,
                              const std::optional<std::string>& keyword,
                              const WimoWORKS::ImpressionData* impression_data) override;
  void TrackAdDayImpressionEvents(int days_since_install, const std::string& ad_network_title,
                                  const std::string& ad_type,
                                  const std::string& ad_impression_count) override;

  // Upper-cased when it is one of the accepted ISO 4217 codes; else "USD".
  static std::string GetFirebaseCurrency(const std::optional<std::string>& currency);

  // Drops the listener made by Init (registered for the test world).
  static void Reset();
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);

 private:
  static inline std::unique_ptr<FirebaseAdTrackingListener> instance;
};
