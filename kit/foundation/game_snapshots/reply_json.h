#pragma once
// Reading the saved-data manager's JSON replies by field name (for the reply
// records' sources only). Nothing here throws.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/json_reader.h"

namespace WimoWORKS::reply_json {

// The body read as JSON whose root is an object, or null when it is empty,
// not JSON or not an object.
inline std::unique_ptr<const engine::json::Document> Object(std::string_view body) {
  if (body.empty()) return nullptr;
  auto doc = std::make_unique<engine::json::Document>();
  if (!doc->Parse(body) || !doc->root().is_object()) return nullptr;
  return doc;
}

// A text field; absent or not a string leaves it empty.
inline std::string Text(engine::json::Value j, const char* key) {
  return std::string(j.find(key).as_string());
}

}  // namespace WimoWORKS::reply_json
