#pragma once
// Counts the ads a user has seen against their play time.
//
// TO BE COMPLETED (ads-per-play-time tracker): loading and storing the record
// is here; the threshold events are still to come. Main thread.

#include <optional>

#include "engine/core/static_reset.h"
#include "kit/analytics/ads_per_minute_tracker_data.h"

namespace WimoWORKS {

class AdsPerMinuteTracker {
 public:
  // Back to the state at process start (registered for the test world).
  static void Reset();
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);
  static constexpr const char* ADS_OVER_TIME_SAVEDATA_KEY = "AdsPerMinute";
  static inline bool initialized = false;
  // None: the tracker is off for this user.
  static inline std::optional<AdsPerMinuteTrackerData> data;

  static bool IsEnabled() { return data && data->enabled; }
  // Loads the record once the saved data is initialised; retried by Update.
  static void Init();
  static void Update();
  // Stores the record into the saved data (marks it modified; writes no file).
  static void OnApplicationQuit() { SaveData(); }
  static void SaveData();
};

}  // namespace WimoWORKS
