/*
 * Turns the library's JSON answer into a WimoToolsAsyncData. Absent and null members are
 * tolerated, but one of another type rejects the whole answer.
 */
#include "kit/foundation/tools/wimo_tools_async_data.h"

#include <nlohmann/json.hpp>

namespace WimoWORKS::Tools {

namespace {

using Json = nlohmann::json;

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

bool ReadOptional(const Json& j, const char* name, std::optional<std::string>* out) {
  auto it = j.find(name);
  if (it == j.end() || it->is_null()) return true;
  if (!it->is_string()) return false;
  *out = it->get<std::string>();
  return true;
}

}  // namespace

std::optional<WimoToolsAsyncData> WimoToolsAsyncData::FromJson(const std::string& json,
                                                               std::string* error) {
  // With exceptions switched off, malformed text yields a discarded value, tested below.
  Json j = Json::parse(json, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    SetError(error, "the answer is not a JSON object");
    return std::nullopt;
  }
  std::optional<std::string> operation, key, value;
  if (!ReadOptional(j, "operation", &operation) || !ReadOptional(j, "key", &key) ||
      !ReadOptional(j, "value", &value)) {
    SetError(error, "a member of the answer is not a string");
    return std::nullopt;
  }
  WimoToolsAsyncData d;
  // A missing operation or key becomes "", while value stays empty, so an absent value remains
  // distinct from a stored "".
  d.operation = operation.value_or("");
  d.key = key.value_or("");
  d.value = std::move(value);
  return d;
}

}  // namespace WimoWORKS::Tools
