#pragma once
// One rule of the analytics configuration: whether an event is sent, how
// often in this run, with how many parameters and for which share of users,
// plus free parameters other components read. Its count and throttling state
// live for the run. Main thread.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "kit/analytics/wimo_pulse/wimo_pulse_types.h"

namespace WimoWORKS::WimoPulse {

class WimoPulseEvent;

class EventConfig {
 public:
  // From the configuration.
  std::optional<std::string> ev;
  bool en = false;
  int32_t mts = 0;
  int32_t mp = 0;
  double p = 0;
  std::optional<std::vector<KeyValue>> pr;

  // State of this run.
  int32_t leftEvents = -1;
  bool eventThrottlingEnabled = false;
  bool eventThrottlingReached = false;
  double eventThrottlingWindow = 0;
  int32_t eventThrottlingThreshold = 0;
  std::deque<float> lastEvents;

  // The first `pr` value of that key; the default when none.
  std::optional<std::string> GetString(const std::string& key,
                                       const std::optional<std::string>& def) const;
  // Decimal int32 (the whole text); the default otherwise.
  int32_t GetInt(const std::string& key, int32_t def) const;
  float GetFloat(const std::string& key, float def) const;
  // "true", "t" or "1" in any case.
  bool GetBool(const std::string& key) const;

  // The rule's part of the send decision; `reason` gets why not.
  bool CanSend(double userPercentage, SendResult* reason);
  bool CheckPercentage(double userPercentage) const { return userPercentage <= p; }
  bool CheckEventTrackCount();
  // Counts an event that passed; throttling against `now` (client-clock
  // seconds), the client's clock when not given (those two need the client,
  // kit_wimo_pulse).
  void UpdateStats(const WimoPulseEvent& event);
  void UpdateStats(const WimoPulseEvent& event, float now);
  void UpdateThrottling(const WimoPulseEvent& event);
  void UpdateThrottling(const WimoPulseEvent& event, float now);
  void SetThrottlingParameters(double window, int32_t threshold);
};

}  // namespace WimoWORKS::WimoPulse
