/*
 * Turns the text of one native event into an optional key and an optional value, and reports
 * failure through a return value and an error text. ParseEventJson checks the outer shape first,
 * then reads both members with ReadOptional, which keeps an absent member apart from one of the
 * wrong type.
 */
#include "kit/foundation/tools/utils.h"

#include <nlohmann/json.hpp>

namespace WimoWORKS::Tools {

namespace {

using Json = nlohmann::json;

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// A string member, null when absent or null; false when of another type.
bool ReadOptional(const Json& j, const char* name, std::optional<std::string>* out) {
  auto it = j.find(name);
  // Leaves *out untouched, so {"key":"a"} succeeds with no value.
  if (it == j.end() || it->is_null()) return true;
  if (!it->is_string()) return false;
  *out = it->get<std::string>();
  return true;
}

}  // namespace

std::optional<WimoToolsEventData> Utils::ParseEventJson(const std::string& json,
                                                        std::string* error) {
  // The false argument makes a syntax error yield a discarded value, tested next, instead of an
  // exception.
  Json j = Json::parse(json, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    SetError(error, "the event message is not a JSON object");
    return std::nullopt;
  }
  WimoToolsEventData d;
  if (!ReadOptional(j, "key", &d.key) || !ReadOptional(j, "value", &d.value)) {
    SetError(error, "\"key\" or \"value\" of the event message is not a string");
    return std::nullopt;
  }
  return d;
}

}  // namespace WimoWORKS::Tools
