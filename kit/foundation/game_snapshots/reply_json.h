#pragma once
// Reading the saved-data manager's JSON replies by field name (for the reply
// records' sources only). Nothing here throws.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace WimoWORKS::reply_json {

// The body as a JSON object, or none when it is empty or not an object.
inline std::optional<nlohmann::json> Object(std::string_view body) {
  if (body.empty()) return std::nullopt;
  nlohmann::json j = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  return j;
}

// A text field; absent or not a string leaves it empty.
inline std::string Text(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace WimoWORKS::reply_json
