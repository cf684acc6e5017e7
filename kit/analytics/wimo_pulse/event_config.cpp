/*
 * Evaluates one configuration rule: typed reads of its free parameters, and the decision whether
 * an event may go out. The reads share GetString, a linear search, and fall back to a default.
 * CanSend comes first and changes only the lazily filled count in `leftEvents`; for an event that
 * passed, UpdateStats then lowers that count and feeds the throttle. The throttle can clear `en`,
 * which makes later CanSend calls refuse.
 */
#include "kit/analytics/wimo_pulse/event_config.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "kit/analytics/wimo_pulse/wimo_pulse_event.h"
#include "kit/foundation/math_utils.h"
#include "kit/foundation/diagnostics/sdk_debug.h"

namespace WimoWORKS::WimoPulse {

std::optional<std::string> EventConfig::GetString(const std::string& key,
                                                  const std::optional<std::string>& def) const {
  if (!pr) return def;
  // The first match ends the search whatever its value; entries without a key are skipped.
  for (const KeyValue& kv : *pr)
    if (kv.k && *kv.k == key) return kv.v;
  return def;
}

int32_t EventConfig::GetInt(const std::string& key, int32_t def) const {
  std::optional<std::string> v = GetString(key, std::nullopt);
  if (!v || v->empty()) return def;
  const char* b = v->data();
  const char* e = b + v->size();
  // from_chars accepts '-' but not '+', so the plus is stepped over: "+5" gives 5.
  if (*b == '+') ++b;  // a leading sign is a number
  int32_t out = 0;
  auto r = std::from_chars(b, e, out);
  // The whole text must be used up: "12x" stops early and a number beyond int32 reports an error,
  // so both give the default.
  return (r.ec == std::errc() && r.ptr == e && b != e) ? out : def;
}

float EventConfig::GetFloat(const std::string& key, float def) const {
  std::optional<std::string> v = GetString(key, std::nullopt);
  if (!v) return def;
  return MathUtils::ParseFloat(*v, def);
}

bool EventConfig::GetBool(const std::string& key) const {
  std::optional<std::string> v = GetString(key, std::nullopt);
  if (!v) return false;
  std::string lower = *v;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower == "true" || lower == "t" || lower == "1";
}

bool EventConfig::CanSend(double userPercentage, SendResult* reason) {
  *reason = SendResult::Success;
  if (!en) {
    *reason = eventThrottlingReached ? SendResult::FailedThrottleLimitsReached
                                     : SendResult::FailedEventDisabled;
    return false;
  }
  if (!CheckPercentage(userPercentage)) {
    *reason = SendResult::FailedEventPercentage;
    return false;
  }
  if (mts < 0) return true;
  // -1 means not counted yet, so the limit is copied in on first use. With `mts` 3 the count runs
  // 3, 2, 1, 0 and the fourth event is refused; a negative `mts` returned above as unlimited.
  if (leftEvents == -1) leftEvents = mts;
  if (leftEvents <= 0) {
    *reason = SendResult::FailedEventTrackLimitsReached;
    return false;
  }
  return true;
}

bool EventConfig::CheckEventTrackCount() {
  if (mts < 0) return true;
  if (leftEvents == -1) leftEvents = mts;
  return leftEvents > 0;
}

void EventConfig::UpdateStats(const WimoPulseEvent& event, float now) {
  // Relies on CanSend or CheckEventTrackCount having filled `leftEvents` before.
  if (mts >= 0) --leftEvents;
  if (eventThrottlingEnabled) UpdateThrottling(event, now);
}

void EventConfig::UpdateThrottling(const WimoPulseEvent& event, float now) {
  lastEvents.push_back(event.realtimeSinceStartup);
  // Times are dropped from the front, oldest first. With a window of 10 and `now` at 25, a time of
  // 14 goes and 15 stays.
  while (!lastEvents.empty() && lastEvents.front() + eventThrottlingWindow < now)
    lastEvents.pop_front();
  // The current event is already in the list, so with a threshold of 3 the third one inside the
  // window sets the ban.
  if (static_cast<int64_t>(lastEvents.size()) >= eventThrottlingThreshold) {
    en = false;
    eventThrottlingReached = true;
    SDKDebug::Log(SDKDebug::ServiceName::WimoPulse,
                  "EventConfig::UpdateThrottling(WimoPulseEvent) - " + ev.value_or("") +
                      " is banned for this session!");
  }
}

void EventConfig::SetThrottlingParameters(double window, int32_t threshold) {
  eventThrottlingWindow = window;
  eventThrottlingThreshold = threshold;
  eventThrottlingEnabled = true;
}

}  // namespace WimoWORKS::WimoPulse
