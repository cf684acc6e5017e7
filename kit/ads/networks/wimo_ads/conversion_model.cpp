#include "kit/ads/networks/wimo_ads/conversion_model.h"

#include <nlohmann/json.hpp>

namespace WimoWORKS {

namespace {

using Json = nlohmann::ordered_json;

// False on a type mismatch; a missing key or null leaves `out` unset.
bool ReadText(const Json& o, const char* key, std::optional<std::string>& out) {
  auto it = o.find(key);
  if (it == o.end() || it->is_null()) return true;
  if (!it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}

void WriteText(Json& o, const char* key, const std::optional<std::string>& v) {
  if (v) o[key] = *v;
}

}  // namespace

std::shared_ptr<ConversionModel> ConversionModel::FromJson(const std::string& text) {
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return nullptr;
  auto model = std::make_shared<ConversionModel>();
  if (!ReadText(j, "name", model->name) || !ReadText(j, "keyword", model->keyword) ||
      !ReadText(j, "ad_type", model->ad_type))
    return nullptr;
  auto levels = j.find("levels");
  if (levels != j.end() && !levels->is_null()) {
    if (!levels->is_array()) return nullptr;
    std::vector<ConversionLevel> list;
    for (const Json& l : *levels) {
      if (!l.is_object()) return nullptr;
      ConversionLevel level;
      if (!ReadText(l, "keyword", level.keyword) || !ReadText(l, "link", level.link))
        return nullptr;
      list.push_back(std::move(level));
    }
    model->levels = std::move(list);
  }
  return model;
}

std::string ConversionModel::ToString() const {
  Json j = Json::object();
  WriteText(j, "name", name);
  WriteText(j, "keyword", keyword);
  WriteText(j, "ad_type", ad_type);
  if (levels) {
    Json list = Json::array();
    for (const ConversionLevel& l : *levels) {
      Json level = Json::object();
      WriteText(level, "keyword", l.keyword);
      WriteText(level, "link", l.link);
      list.push_back(std::move(level));
    }
    j["levels"] = std::move(list);
  }
  return j.dump(4, ' ', false, Json::error_handler_t::replace);
}

}  // namespace WimoWORKS
