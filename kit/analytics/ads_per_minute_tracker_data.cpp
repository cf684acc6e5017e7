/*
 * Converts the tracker's record to and from its bar-separated line. Parse fills the totals of
 * earlier runs, and the Current methods add this run's counters on top without changing those
 * totals, which is why saving twice does not count a show twice.
 */
#include "kit/analytics/ads_per_minute_tracker_data.h"

#include <charconv>
#include <vector>

#include "kit/foundation/kit_services.h"

namespace WimoWORKS {

std::optional<AdsPerMinuteTrackerData> AdsPerMinuteTrackerData::Parse(const std::string& data) {
  std::vector<int> fields;
  size_t start = 0;
  for (;;) {
    size_t bar = data.find('|', start);
    // For the last field bar is npos, and substr cuts the oversized length down to the rest of the
    // text.
    std::string part = data.substr(start, bar - start);
    int v = 0;
    auto r = std::from_chars(part.data(), part.data() + part.size(), v);
    // from_chars stops at the first character it cannot use, so the end check is what rejects
    // "12x".
    if (part.empty() || r.ec != std::errc() || r.ptr != part.data() + part.size())
      return std::nullopt;
    fields.push_back(v);
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  if (fields.size() != 5) return std::nullopt;
  // "1|5|12|3|0" gives an enabled record with minute 5 and totals 12, 3 and 0; a first field other
  // than 1 means disabled.
  AdsPerMinuteTrackerData d(fields[0] == 1);
  d.lastMinuteTracked = fields[1];
  d.totalInterstitials = fields[2];
  d.totalRewarded = fields[3];
  d.totalPlayable = fields[4];
  return d;
}

namespace {
// A counter that is not set adds zero, so the stored total passes through unchanged.
int Counter(const std::function<int()>& counter) {
  return counter ? counter() : 0;
}
}  // namespace

int AdsPerMinuteTrackerData::CurrentIntersitials() const {
  return totalInterstitials + Counter(KitServices::ad_services_interstitials_shown) +
         Counter(KitServices::ad_services_interstitial_videos_shown);
}

int AdsPerMinuteTrackerData::CurrentRewarded() const {
  return totalRewarded + Counter(KitServices::ad_services_rewarded_videos_shown);
}

int AdsPerMinuteTrackerData::CurrentPlayables() const {
  return totalPlayable + Counter(KitServices::ad_services_playables_shown);
}

std::string AdsPerMinuteTrackerData::ToSavedDataString() const {
  return std::string(enabled ? "1" : "0") + "|" + std::to_string(lastMinuteTracked) + "|" +
         std::to_string(CurrentIntersitials()) + "|" + std::to_string(CurrentRewarded()) + "|" +
         std::to_string(CurrentPlayables());
}

}  // namespace WimoWORKS
