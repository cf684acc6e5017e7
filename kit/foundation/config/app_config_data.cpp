#include "kit/foundation/config/app_config_data.h"

#include "engine/core/application.h"

namespace WimoWORKS {

std::optional<AppConfigData> AppConfigData::Parse(std::string_view text, std::string* error) {
  std::string reason;
  try {
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
      reason = "the text is not JSON";
    } else {
      AppConfigData data;
      json_fields::ReadValue(doc, data);
      return data;
    }
  } catch (const std::exception& e) {
    reason = e.what();
  }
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
