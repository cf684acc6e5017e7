#pragma once
// Reports to Firebase Analytics how many ads of each kind a user has seen
// when their total play time passes 30, 60, 120 and 300 minutes: one event
// "ads_in_N_mins" per threshold, once in the app's life, at most one a frame.
// Only users whose first run had this tracker are tracked. The events go to
// the SDK directly (not through the collection gate) but wait, like every
// Firebase event, until the connector has set the SDK's collection switch.
// Main thread.

#include <optional>
#include <vector>

#include "engine/core/static_reset.h"
#include "kit/analytics/ads_per_minute_tracker_data.h"

namespace WimoWORKS {

class AdsPerMinuteTracker {
 public:
  // Back to the state at process start (registered for the test world).
  static void Reset();
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);
  static constexpr const char* ADS_OVER_TIME_SAVEDATA_KEY = "AdsPerMinute";
  // Play-time thresholds in minutes; sorted at Init.
  static inline std::vector<int> minutesToTrack{30, 60, 120, 300};
  static inline bool initialized = false;
  // None: the tracker is off for this user.
  static inline std::optional<AdsPerMinuteTrackerData> data;

  static bool IsEnabled() { return data && data->enabled; }
  // Loads the record once the saved data is initialised; retried by Update.
  static void Init();
  // Sends the lowest threshold passed and not yet reported.
  static void Update();
  // Sends the event for one threshold; the threshold counts as done even
  // when sending fails.
  static void TrySendAdsWatchedEventUnique(int minutes);
  // Stores the record into the saved data (marks it modified; writes no file).
  static void OnApplicationQuit() { SaveData(); }
  static void SaveData();
};

}  // namespace WimoWORKS
