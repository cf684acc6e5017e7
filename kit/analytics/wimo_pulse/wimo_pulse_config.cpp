#include "kit/analytics/wimo_pulse/wimo_pulse_config.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace WimoWORKS::WimoPulse {

namespace {

using nlohmann::json;

struct ReadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The member, or null when missing or JSON null.
const json* Member(const json& obj, const char* name) {
  auto it = obj.find(name);
  if (it == obj.end() || it->is_null()) return nullptr;
  return &*it;
}

[[noreturn]] void Wrong(const std::string& path, const char* expected) {
  throw ReadError("member \"" + path + "\" is not " + expected);
}

void Read(const json& obj, const char* name, const std::string& at,
          std::optional<std::string>* out) {
  const json* m = Member(obj, name);
  if (!m) return;
  if (!m->is_string()) Wrong(at + name, "a string");
  *out = m->get<std::string>();
}

void Read(const json& obj, const char* name, const std::string& at, bool* out) {
  const json* m = Member(obj, name);
  if (!m) return;
  if (!m->is_boolean()) Wrong(at + name, "a boolean");
  *out = m->get<bool>();
}

void Read(const json& obj, const char* name, const std::string& at, double* out) {
  const json* m = Member(obj, name);
  if (!m) return;
  if (!m->is_number()) Wrong(at + name, "a number");
  *out = m->get<double>();
}

template <typename Int>
void ReadInt(const json& obj, const char* name, const std::string& at, Int* out) {
  const json* m = Member(obj, name);
  if (!m) return;
  if (m->is_number_unsigned()) {
    auto v = m->get<uint64_t>();
    if (v > static_cast<uint64_t>(std::numeric_limits<Int>::max())) Wrong(at + name, "in range");
    *out = static_cast<Int>(v);
  } else if (m->is_number_integer()) {
    auto v = m->get<int64_t>();
    if (v < static_cast<int64_t>(std::numeric_limits<Int>::min()) ||
        v > static_cast<int64_t>(std::numeric_limits<Int>::max()))
      Wrong(at + name, "in range");
    *out = static_cast<Int>(v);
  } else {
    Wrong(at + name, "a whole number");
  }
}

EventConfig ReadRule(const json& j, const std::string& at) {
  if (!j.is_object()) Wrong(at, "an object");
  EventConfig rule;
  std::string prefix = at + ".";
  Read(j, "ev", prefix, &rule.ev);
  Read(j, "en", prefix, &rule.en);
  ReadInt(j, "mts", prefix, &rule.mts);
  ReadInt(j, "mp", prefix, &rule.mp);
  Read(j, "p", prefix, &rule.p);
  if (const json* pr = Member(j, "pr")) {
    if (!pr->is_array()) Wrong(prefix + "pr", "an array");
    std::vector<KeyValue> list;
    for (size_t i = 0; i < pr->size(); ++i) {
      const json& e = (*pr)[i];
      std::string ep = prefix + "pr[" + std::to_string(i) + "]";
      if (!e.is_object()) Wrong(ep, "an object");
      KeyValue kv;
      Read(e, "k", ep + ".", &kv.k);
      Read(e, "v", ep + ".", &kv.v);
      list.push_back(std::move(kv));
    }
    rule.pr = std::move(list);
  }
  return rule;
}

std::vector<EventConfig> ReadRules(const json& j, const std::string& name) {
  if (!j.is_array()) Wrong(name, "an array");
  std::vector<EventConfig> out;
  out.reserve(j.size());
  for (size_t i = 0; i < j.size(); ++i)
    out.push_back(ReadRule(j[i], name + "[" + std::to_string(i) + "]"));
  return out;
}

}  // namespace

std::optional<WimoPulseConfig> WimoPulseConfig::Parse(std::string_view text, std::string* error) {
  try {
    json j = json::parse(text.begin(), text.end());
    if (!j.is_object()) throw ReadError("the configuration is not a JSON object");
    WimoPulseConfig c;
    const std::string at;
    Read(j, "country", at, &c.country);
    Read(j, "trackingEndpoint", at, &c.trackingEndpoint);
    Read(j, "defaultEventsEnabled", at, &c.defaultEventsEnabled);
    Read(j, "customEventsEnabled", at, &c.customEventsEnabled);
    Read(j, "maxSessionLength", at, &c.maxSessionLength);
    Read(j, "value_schema", at, &c.value_schema);
    ReadInt(j, "platformId", at, &c.platformId);
    ReadInt(j, "timestamp", at, &c.timestamp);
    Read(j, "eventThrottlingEnabled", at, &c.eventThrottlingEnabled);
    ReadInt(j, "eventThrottlingWindow", at, &c.eventThrottlingWindow);
    ReadInt(j, "eventThrottlingThreshold", at, &c.eventThrottlingThreshold);
    Read(j, "sessionEventCachingEnabled", at, &c.sessionEventCachingEnabled);
    if (const json* d = Member(j, "defaultEvents"))
      c.defaultEvents = ReadRules(*d, "defaultEvents");
    if (const json* d = Member(j, "customEvents")) c.customEvents = ReadRules(*d, "customEvents");
    return c;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

void WimoPulseConfig::UpdateEventThrottling() {
  if (!eventThrottlingEnabled) return;
  if (defaultEvents)
    for (EventConfig& r : *defaultEvents)
      r.SetThrottlingParameters(static_cast<double>(eventThrottlingWindow),
                                eventThrottlingThreshold);
  for (EventConfig& r : customEvents)
    r.SetThrottlingParameters(static_cast<double>(eventThrottlingWindow), eventThrottlingThreshold);
}

EventConfig* WimoPulseConfig::GetConfigForEvent(std::string_view name) {
  if (defaultEvents)
    for (EventConfig& r : *defaultEvents)
      if (r.ev && *r.ev == name) return &r;
  for (EventConfig& r : customEvents)
    if (r.ev && *r.ev == name) return &r;
  return nullptr;
}

}  // namespace WimoWORKS::WimoPulse
