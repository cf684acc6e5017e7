/*
 * Turns each call of the analytics dispatcher into one line of text in a call log. Register puts
 * the recorder on the chosen AnalyticsHelper lists, and the three Track methods then build their
 * lines from Name, Text and the arguments. The log is dereferenced unchecked, so it must not be
 * null.
 */
#include "kit/tests/support/recording_trackers.h"

#include <utility>

namespace WimoWORKS::testing {

// A present but empty text stays empty, so a test can tell it from an absent one.
std::string Text(const std::optional<std::string>& s) {
  return s ? *s : "<none>";
}

RecordingTracker::RecordingTracker(Trackers flag, std::shared_ptr<CallLog> log)
    : flag_(flag), log_(std::move(log)) {}

// The lists get the bare pointer, so the recorder must outlive its place in them. A second call
// adds it again, and it would then record an event twice.
void RecordingTracker::Register(bool impressions, bool revenue, bool days) {
  if (impressions) AnalyticsHelper::onTrackAdImpressionEvents.push_back(this);
  if (revenue) AnalyticsHelper::onTrackAdRevenueEvents.push_back(this);
  if (days) AnalyticsHelper::onTrackAdDayImpressionEvents.push_back(this);
}

// A value outside the three cases, such as a combination of flags, gives "?".
const char* RecordingTracker::Name(Trackers flag) {
  switch (flag) {
    case Trackers::firebase:
      return "firebase";
    case Trackers::singular:
      return "singular";
    case Trackers::wimopulse:
      return "wimopulse";
  }
  return "?";
}

void RecordingTracker::TrackAdImpressionEvent(const std::string& ad_network_title,
                                              const std::string& ad_type,
                                              const std::string& ad_impression_count,
                                              const std::optional<std::string>& keyword,
                                              const ImpressionData* impression_data) {
  log_->push_back(std::string(Name(flag_)) + " impression " + ad_network_title + "|" + ad_type +
                  "|" + ad_impression_count + "|" + Text(keyword) + "|" +
                  (impression_data ? Text(impression_data->ad_platform) : "no record"));
}

void RecordingTracker::TrackAdRevenueEvent(const std::string& ad_network_title,
                                           const std::string& ad_type,
                                           const std::optional<std::string>& ad_impression_count,
                                           const std::optional<std::string>& keyword,
                                           const ImpressionData& impression_data) {
  // std::to_string writes six decimals, so a value of 0.01 is logged as "0.010000" and expected
  // lines must spell it that way.
  log_->push_back(std::string(Name(flag_)) + " revenue " + ad_network_title + "|" + ad_type + "|" +
                  Text(ad_impression_count) + "|" + Text(keyword) + "|" +
                  std::to_string(impression_data.value));
}

void RecordingTracker::TrackAdDayImpressionEvents(int days_since_install,
                                                  const std::string& ad_network_title,
                                                  const std::string& ad_type,
                                                  const std::string& ad_impression_count) {
  log_->push_back(std::string(Name(flag_)) + " day " + std::to_string(days_since_install) + "|" +
                  ad_network_title + "|" + ad_type + "|" + ad_impression_count);
}

}  // namespace WimoWORKS::testing
