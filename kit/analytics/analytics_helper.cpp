/*
 * Takes one ad event and passes it to the registered trackers whose flags fit the caller's mask. A
 * shown ad goes to the impression trackers and then to the day trackers, both with the same count
 * text; a revenue report takes its own path. The count lives in the saved data and is only read
 * while tracking. Each path walks a copy of its list, so a tracker added by a callback first hears
 * the next event.
 */
#include "kit/analytics/analytics_helper.h"

#include <climits>
#include <cmath>

#include "engine/core/time.h"
#include "kit/foundation/saved_data/saved_data.h"

namespace WimoWORKS {

namespace {

std::optional<std::string> KeywordOf(const AdLocation* location) {
  if (!location) return std::nullopt;
  return location->keyword.getKeyword();
}

}  // namespace

void AnalyticsHelper::TrackAdImpressions(const std::string& ad_network_title,
                                         const std::string& ad_event_type,
                                         const AdLocation* ad_location, const std::string& ad_type,
                                         const ImpressionData* impression_data, int trackers) {
  if (ad_type == "panel" || ad_event_type != "show") return;
  // Read, not raised: IncreaseAdImpressionCounter has to run before this for the count to include
  // the current ad.
  std::string count = std::to_string(SavedData::GetInt(TOTAL_ADS_SHOWED_SAVE_KEY, 0));
  TrackAdImpressionEvent(ad_network_title, ad_type, count, KeywordOf(ad_location), trackers,
                         impression_data);
  TrackAdDayImpressionEvents(ad_network_title, ad_type, count, trackers);
}

void AnalyticsHelper::TrackAdImpressionEvent(const std::string& ad_network_title,
                                             const std::string& ad_type,
                                             const std::string& ad_impression_count,
                                             const std::optional<std::string>& keyword,
                                             int trackers, const ImpressionData* impression_data) {
  // A copy: a tracker may register another while it runs.
  std::vector<IOnTrackAdImpressionEvent*> list = onTrackAdImpressionEvents;
  for (IOnTrackAdImpressionEvent* t : list) {
    if (!t) continue;
    Trackers flag = t->GetTracker();
    if (WithinMask(flag, trackers))
      t->TrackAdImpressionEvent(ad_network_title, ad_type, ad_impression_count, keyword,
                                impression_data);
    // Stands outside the mask test, so the event is raised even when this tracker was skipped. It
    // is raised once for each list entry with this flag, so a second such entry would double it.
    if (flag == Trackers::wimopulse && CheckAdType(ad_type)) InvokeAdImpression();
  }
}

void AnalyticsHelper::TrackAdDayImpressionEvents(const std::string& ad_network_title,
                                                 const std::string& ad_type,
                                                 const std::string& ad_impression_count,
                                                 int trackers) {
  double first = SavedData::first_launch_timestamp;
  // Written as a negated comparison so that NaN is turned away along with zero and negative times.
  if (!(first > 0)) return;
  double now = static_cast<double>(engine::Time::UtcMilliseconds()) / 1000.0;
  // Truncation goes towards zero: 200000 seconds after the first launch is 2.31 and gives day 2,
  // while a clock 50000 seconds behind gives -0.58 and still counts as day 0.
  double days = std::trunc((now - first) / 86400.0);
  // The upper bound keeps the cast to int below within range, and its negated form also rejects
  // NaN.
  if (days < 0 || !(days <= static_cast<double>(INT_MAX))) return;
  std::vector<IOnTrackAdDayImpressionEvents*> list = onTrackAdDayImpressionEvents;
  for (IOnTrackAdDayImpressionEvents* t : list)
    if (t && WithinMask(t->GetTracker(), trackers))
      t->TrackAdDayImpressionEvents(static_cast<int>(days), ad_network_title, ad_type,
                                    ad_impression_count);
}

void AnalyticsHelper::TrackAdRevenueEvents(const std::string& ad_network_title,
                                           const std::string& ad_event_type,
                                           const AdLocation* ad_location,
                                           const std::string& ad_type,
                                           const ImpressionData* impression_data, int trackers) {
  if (ad_event_type != "revenue" || !impression_data) return;
  std::optional<std::string> count;
  // Without a stored count the trackers get an absent value here, whereas TrackAdImpressions sends
  // "0".
  if (SavedData::HasKey(TOTAL_ADS_SHOWED_SAVE_KEY))
    count = SavedData::GetString(TOTAL_ADS_SHOWED_SAVE_KEY);
  std::optional<std::string> keyword = KeywordOf(ad_location);
  std::vector<IOnTrackAdRevenueEvent*> list = onTrackAdRevenueEvents;
  for (IOnTrackAdRevenueEvent* t : list)
    if (t && WithinMask(t->GetTracker(), trackers))
      t->TrackAdRevenueEvent(ad_network_title, ad_type, count, keyword, *impression_data);
}

void AnalyticsHelper::IncreaseAdImpressionCounter() {
  int count = SavedData::GetInt(TOTAL_ADS_SHOWED_SAVE_KEY, 0);
  // Stops at INT_MAX, since a further increment would overflow a signed int.
  if (count < INT_MAX) ++count;
  SavedData::SetInt(TOTAL_ADS_SHOWED_SAVE_KEY, count);
}

bool AnalyticsHelper::CheckAdType(const std::string& ad_type) {
  return ad_type == "interstitial" || ad_type == "interstitial_video" || ad_type == "video" ||
         ad_type == "playable";
}

void AnalyticsHelper::InvokeAdImpression() {
  if (!onAdImpression.Empty()) onAdImpression.Invoke();
}

void AnalyticsHelper::Reset() {
  onTrackAdImpressionEvents.clear();
  onTrackAdRevenueEvents.clear();
  onTrackAdDayImpressionEvents.clear();
  onAdImpression.Clear();
}

}  // namespace WimoWORKS
