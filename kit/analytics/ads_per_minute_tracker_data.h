#pragma once
// The persistent state of the ads-per-play-time tracker, stored as one line
// "enabled|lastMinuteTracked|interstitials|rewarded|playables".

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
  int totalInterstitials = 0;
  int totalRewarded = 0;
  int totalPlayable = 0;

  // Totals including this run's shows (none are counted yet).
  int CurrentIntersitials() const { return totalInterstitials; }
  int CurrentRewarded() const { return totalRewarded; }
  int CurrentPlayables() const { return totalPlayable; }

  std::string ToSavedDataString() const;
};

}  // namespace WimoWORKS
