#pragma once
// The persistent state of the ads-per-play-time tracker, stored as one line
// "enabled|lastMinuteTracked|interstitials|rewarded|playables". The stored
// totals include the run's shows, so the next run starts from them and a
// second save in one run stores the same totals again.

#include <optional>
#include <string>

namespace WimoWORKS {

class AdsPerMinuteTrackerData {
 public:
  explicit AdsPerMinuteTrackerData(bool _enabled) : enabled(_enabled) {}
  // Reads the stored form; empty when it does not hold five integers.
  static std::optional<AdsPerMinuteTrackerData> Parse(const std::string& data);

  bool enabled = false;
  int lastMinuteTracked = 0;
  int totalInterstitials = 0;  // earlier runs
  int totalRewarded = 0;
  int totalPlayable = 0;

  // Earlier runs plus this run's shows, from the ad services' counters.
  int CurrentIntersitials() const;
  int CurrentRewarded() const;
  int CurrentPlayables() const;

  std::string ToSavedDataString() const;
};

}  // namespace WimoWORKS
