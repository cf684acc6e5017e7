// Analytics configuration: any text either reads as a configuration or is
// refused with a message. A configuration that reads finds each rule by its
// name, answers every rule question, and its texts written into an event
// give an event object that reads back as JSON with the same values.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "fuzz_check.h"
#include "kit/analytics/wimo_pulse/wimo_pulse_config.h"
#include "kit/analytics/wimo_pulse/wimo_pulse_event.h"

using namespace WimoWORKS::WimoPulse;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto config = WimoPulseConfig::Parse(text, &error);
  if (!config) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  config->UpdateEventThrottling();
  auto check = [&](EventConfig& rule) {
    if (rule.ev) {
      EventConfig* found = config->GetConfigForEvent(*rule.ev);
      FUZZ_CHECK(found && found->ev == rule.ev);
    }
    if (rule.pr)
      for (const KeyValue& kv : *rule.pr) {
        if (!kv.k) continue;
        (void)rule.GetInt(*kv.k, 0);
        (void)rule.GetFloat(*kv.k, 0);
        (void)rule.GetBool(*kv.k);
        // The first entry of a key answers; it is this one or an earlier one.
        FUZZ_CHECK(rule.GetString(*kv.k, std::string("\x01"
                                                     "default")) != std::string("\x01"
                                                                                "default"));
      }
    SendResult reason;
    WimoPulseEvent e;
    for (int i = 0; i < 3; ++i)
      if (rule.CanSend(0.5, &reason)) rule.UpdateStats(e, static_cast<float>(i));
  };
  if (config->defaultEvents)
    for (EventConfig& r : *config->defaultEvents) check(r);
  for (EventConfig& r : config->customEvents) check(r);

  WimoPulseEvent event;
  if (config->country) event.country.Set(*config->country);
  EventParameters params;
  if (config->value_schema) params.emplace_back("schema", *config->value_schema);
  if (config->trackingEndpoint) params.emplace_back(*config->trackingEndpoint, "endpoint");
  event.SetEventParameters(&params);
  nlohmann::json back = nlohmann::json::parse(event.ToJson(), nullptr, false);
  FUZZ_CHECK(!back.is_discarded());
  if (config->country) FUZZ_CHECK(back["c"] == *config->country);
  if (config->value_schema) FUZZ_CHECK(back["ep"]["schema"] == *config->value_schema);
  return 0;
}
