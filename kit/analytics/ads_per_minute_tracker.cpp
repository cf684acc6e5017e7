/*
 * Loads the tracker's record once the saved data is ready and writes it back on SaveData. A first
 * run starts with a fresh enabled record; a later run that finds no stored record leaves data
 * empty, and SaveData then writes nothing.
 */
#include "kit/analytics/ads_per_minute_tracker.h"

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
    // A damaged record is treated as none: the user is not tracked.
    if (!stored.empty()) data = AdsPerMinuteTrackerData::Parse(stored);
  }
  // Set even when no record was found, so Update does not read the saved data again.
  initialized = true;
}

void AdsPerMinuteTracker::Update() {
  if (!initialized) Init();
}

void AdsPerMinuteTracker::SaveData() {
  if (data) SavedData::SetJSON(ADS_OVER_TIME_SAVEDATA_KEY, data->ToSavedDataString());
}

void AdsPerMinuteTracker::Reset() {
  initialized = false;
  data.reset();
}

}  // namespace WimoWORKS
