#include "kit/analytics/ads_per_minute_tracker.h"

#include <algorithm>
#include <string>

#include "kit/analytics/firebase_wrapper.h"
#include "kit/foundation/saved_data/saved_data.h"
#include "kit/foundation/wimo_logger.h"

namespace WimoWORKS {

void AdsPerMinuteTracker::Init() {
  if (!SavedData::initialized || initialized) return;
  if (SavedData::first_run) {
    Logging::WimoLogger::Log("User first run, AdsPerMinuteTracker will be enabled.");
    data = AdsPerMinuteTrackerData(true);
  } else {
    std::string stored = SavedData::GetJSON(ADS_OVER_TIME_SAVEDATA_KEY, "");
    if (!stored.empty()) {
      data = AdsPerMinuteTrackerData::Parse(stored);
      // Never written so; the user is not tracked and start-up goes on.
      if (!data)
        Logging::WimoLogger::LogWarning("AdsPerMinuteTracker: damaged record \"" + stored +
                                        "\" read as none; the user is not tracked.");
    }
  }
  std::sort(minutesToTrack.begin(), minutesToTrack.end());
  initialized = true;
}

void AdsPerMinuteTracker::Update() {
  if (!initialized) {
    Init();
    return;
  }
  if (!IsEnabled()) return;
  double minutes_played = SavedData::total_play_time / 60.0;
  for (int m : minutesToTrack) {
    if (data->lastMinuteTracked < m && minutes_played >= m) {
      TrySendAdsWatchedEventUnique(m);
      return;
    }
  }
}

void AdsPerMinuteTracker::TrySendAdsWatchedEventUnique(int minutes) {
  if (!SavedData::initialized || !data) return;
  // A failure while sending is logged by the connector as "Could not send event:".
  FirebaseWrapper::LogDirectEvent(
      "ads_in_" + std::to_string(minutes) + "_mins",
      {{"rewardedWatched", static_cast<int64_t>(data->CurrentRewarded())},
       {"interstitialWatched", static_cast<int64_t>(data->CurrentIntersitials())},
       {"playableWatched", static_cast<int64_t>(data->CurrentPlayables())}});
  data->lastMinuteTracked = minutes;
  SaveData();
}

void AdsPerMinuteTracker::SaveData() {
  if (data) SavedData::SetJSON(ADS_OVER_TIME_SAVEDATA_KEY, data->ToSavedDataString());
}

void AdsPerMinuteTracker::Reset() {
  minutesToTrack = {30, 60, 120, 300};
  initialized = false;
  data.reset();
}

}  // namespace WimoWORKS
