#pragma once
// A tracker of the analytics dispatcher that records every call it receives,
// as one line each, in a log it may share with other recorders, so a test can
// check the calls of several trackers in their order. Register it with
// Register() (and AnalyticsHelper::Reset() in TearDown).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/analytics/analytics_helper.h"

namespace WimoWORKS::testing {

using CallLog = std::vector<std::string>;

// "<none>" for an absent text.
std::string Text(const std::optional<std::string>& s);

class RecordingTracker : public IOnTrackAdImpressionEvent,
                         public IOnTrackAdRevenueEvent,
                         public IOnTrackAdDayImpressionEvents {
 public:
  // Lines read "<flag name> <kind> <arguments separated by '|'>".
  RecordingTracker(Trackers flag, std::shared_ptr<CallLog> log);

  // Joins the impression, revenue and day lists, as chosen.
  void Register(bool impressions = true, bool revenue = true, bool days = true);

  Trackers GetTracker() override { return flag_; }
  void TrackAdImpressionEvent(const std::string& ad_network_title, const std::string& ad_type,
                              const std::string& ad_impression_count,
                              const std::optional<std::string>& keyword,
                              const ImpressionData* impression_data) override;
  void TrackAdRevenueEvent(const std::string& ad_network_title, const std::string& ad_type,
                           const std::optional<std::string>& ad_impression_count,
                           const std::optional<std::string>& keyword,
                           const ImpressionData& impression_data) override;
  void TrackAdDayImpressionEvents(int days_since_install, const std::string& ad_network_title,
                                  const std::string& ad_type,
                                  const std::string& ad_impression_count) override;

  static const char* Name(Trackers flag);

 private:
  Trackers flag_;
  std::shared_ptr<CallLog> log_;
};

}  // namespace WimoWORKS::testing
