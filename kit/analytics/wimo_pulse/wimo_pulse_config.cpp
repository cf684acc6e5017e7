/*
 * Turns JSON text into a WimoPulseConfig and finds event rules in it by name. Parse reads member
 * by member through small helpers, which leave the default alone when a member is absent and throw
 * ReadError when its value does not fit; Parse catches that and hands back the message.
 * UpdateEventThrottling and GetConfigForEvent then work on the two rule lists that Parse has
 * filled.
 */
#include "kit/analytics/wimo_pulse/wimo_pulse_config.h"

#include <limits>
#include <stdexcept>

#include "engine/core/json_reader.h"

namespace WimoWORKS::WimoPulse {

namespace {

using Value = engine::json::Value;

// Carries a message from any depth of the reading up to the catch in Parse, which takes
// std::exception, the base of this type.
struct ReadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The member, or an absent value when missing or JSON null.
Value Member(Value obj, const char* name) {
  Value v = obj.find(name);
  return v.is_null() ? Value() : v;
}

[[noreturn]] void Wrong(const std::string& path, const char* expected) {
  throw ReadError("member \"" + path + "\" is not " + expected);
}

// The text is copied, so the result does not depend on the parsed document, which ends with Parse.
// `at` is the path so far and serves the message alone: "defaultEvents[2]." and "ev" give
// "defaultEvents[2].ev".
void Read(Value obj, const char* name, const std::string& at, std::optional<std::string>* out) {
  Value m = Member(obj, name);
  if (!m) return;
  if (!m.is_string()) Wrong(at + name, "a string");
  *out = std::string(m.as_string());
}

void Read(Value obj, const char* name, const std::string& at, bool* out) {
  Value m = Member(obj, name);
  if (!m) return;
  if (!m.is_bool()) Wrong(at + name, "a boolean");
  *out = m.as_bool();
}

void Read(Value obj, const char* name, const std::string& at, double* out) {
  Value m = Member(obj, name);
  if (!m) return;
  if (!m.is_number()) Wrong(at + name, "a number");
  *out = m.as_double();
}

// Each value is compared in its own 64-bit type before it is narrowed, so none can wrap. For an
// int32_t, 3000000000 is refused as not in range instead of turning negative, and a number tagged
// neither Uint nor Int is refused as not whole.
template <typename Int>
void ReadInt(Value obj, const char* name, const std::string& at, Int* out) {
  Value m = Member(obj, name);
  if (!m) return;
  if (m.type() == engine::json::Type::Uint) {
    auto v = m.as_uint64();
    if (v > static_cast<uint64_t>(std::numeric_limits<Int>::max())) Wrong(at + name, "in range");
    *out = static_cast<Int>(v);
  } else if (m.type() == engine::json::Type::Int) {
    auto v = m.as_int64();
    if (v < static_cast<int64_t>(std::numeric_limits<Int>::min()) ||
        v > static_cast<int64_t>(std::numeric_limits<Int>::max()))
      Wrong(at + name, "in range");
    *out = static_cast<Int>(v);
  } else {
    Wrong(at + name, "a whole number");
  }
}

EventConfig ReadRule(Value j, const std::string& at) {
  if (!j.is_object()) Wrong(at, "an object");
  EventConfig rule;
  std::string prefix = at + ".";
  Read(j, "ev", prefix, &rule.ev);
  Read(j, "en", prefix, &rule.en);
  ReadInt(j, "mts", prefix, &rule.mts);
  ReadInt(j, "mp", prefix, &rule.mp);
  Read(j, "p", prefix, &rule.p);
  if (Value pr = Member(j, "pr")) {
    if (!pr.is_array()) Wrong(prefix + "pr", "an array");
    // Filled aside and set only when complete. An empty array gives an empty list, a missing one
    // leaves rule.pr as EventConfig made it.
    std::vector<KeyValue> list;
    size_t i = 0;
    for (Value e : pr.elements()) {
      std::string ep = prefix + "pr[" + std::to_string(i++) + "]";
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

// One bad rule fails the whole configuration, since nothing here stops the exception from
// ReadRule.
std::vector<EventConfig> ReadRules(Value j, const std::string& name) {
  if (!j.is_array()) Wrong(name, "an array");
  std::vector<EventConfig> out;
  out.reserve(j.size());
  size_t i = 0;
  for (Value e : j.elements()) out.push_back(ReadRule(e, name + "[" + std::to_string(i++) + "]"));
  return out;
}

}  // namespace

// The members go into a local config, so an error halfway leaves no partly read result. `error`
// may be null and is not touched on success.
std::optional<WimoPulseConfig> WimoPulseConfig::Parse(std::string_view text, std::string* error) {
  try {
    engine::json::Document doc;
    std::string why;
    if (!doc.Parse(text, &why)) {
      std::string message = "the configuration is not JSON: ";
      message += why;
      throw ReadError(message);
    }
    Value j = doc.root();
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
    if (Value d = Member(j, "defaultEvents")) c.defaultEvents = ReadRules(d, "defaultEvents");
    if (Value d = Member(j, "customEvents")) c.customEvents = ReadRules(d, "customEvents");
    return c;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

// With throttling off the rules stay as they were read; otherwise all of them get the same window
// and threshold.
void WimoPulseConfig::UpdateEventThrottling() {
  if (!eventThrottlingEnabled) return;
  if (defaultEvents)
    for (EventConfig& r : *defaultEvents)
      r.SetThrottlingParameters(static_cast<double>(eventThrottlingWindow),
                                eventThrottlingThreshold);
  for (EventConfig& r : customEvents)
    r.SetThrottlingParameters(static_cast<double>(eventThrottlingWindow), eventThrottlingThreshold);
}

// A default rule hides a custom one of the same name, and rules without ev are passed over. The
// pointer leads into the vectors, so it must not be kept once they change or the config goes.
EventConfig* WimoPulseConfig::GetConfigForEvent(std::string_view name) {
  if (defaultEvents)
    for (EventConfig& r : *defaultEvents)
      if (r.ev && *r.ev == name) return &r;
  for (EventConfig& r : customEvents)
    if (r.ev && *r.ev == name) return &r;
  return nullptr;
}

}  // namespace WimoWORKS::WimoPulse
