#include "kit/foundation/config/app_config_data.h"

#include "engine/core/application.h"

namespace WimoWORKS {

std::optional<AppConfigData> AppConfigData::Parse(std::string_view text, std::string* error) {
  std::string reason;
  AppConfigData data;
  if (ReadJsonRecord(text, data, &reason)) return data;
  engine::Debug::LogError("AppConfig: Cannot read the configuration: " + reason);
  if (error) *error = reason;
  return std::nullopt;
}

std::string AppConfigData::ToJson(int indent) const {
  nlohmann::json j = *this;
  // Replace invalid UTF-8 rather than throw.
  return j.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace WimoWORKS
