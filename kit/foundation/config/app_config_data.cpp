#include "kit/foundation/config/app_config_data.h"

namespace WimoWORKS {

std::optional<AppConfigData> AppConfigData::Parse(std::string_view text, std::string* error) {
  std::string reason;
  std::optional<AppConfigData> data(std::in_place);
  if (ReadJsonRecord(text, *data, &reason)) return data;
  // The caller logs it once, with what it was reading.
  if (error) *error = reason;
  return std::nullopt;
}

std::string AppConfigData::ToJson(int indent) const {
  nlohmann::json j = *this;
  // Replace invalid UTF-8 rather than throw.
  return j.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace WimoWORKS
