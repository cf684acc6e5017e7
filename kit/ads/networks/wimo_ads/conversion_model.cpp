/*
 * Converts the conversion model between JSON text and optional fields. FromJson checks types
 * strictly and gives up on the whole model at the first mismatch, while ToString writes back just
 * what is set, so unset fields stay absent in a round trip.
 */
#include "kit/ads/networks/wimo_ads/conversion_model.h"

#include <nlohmann/json.hpp>

#include "engine/core/json_reader.h"

namespace WimoWORKS {

namespace {

using Json = nlohmann::ordered_json;

// False on a type mismatch; a missing key or null leaves `out` unset.
bool ReadText(engine::json::Value o, const char* key, std::optional<std::string>& out) {
  engine::json::Value v = o.find(key);
  if (!v || v.is_null()) return true;
  if (!v.is_string()) return false;
  out = std::string(v.as_string());
  return true;
}

void WriteText(Json& o, const char* key, const std::optional<std::string>& v) {
  if (v) o[key] = *v;
}

}  // namespace

std::shared_ptr<ConversionModel> ConversionModel::FromJson(const std::string& text) {
  engine::json::Document doc;
  if (!doc.Parse(text)) return nullptr;
  engine::json::Value j = doc.root();
  if (!j.is_object()) return nullptr;
  auto model = std::make_shared<ConversionModel>();
  if (!ReadText(j, "name", model->name) || !ReadText(j, "keyword", model->keyword) ||
      !ReadText(j, "ad_type", model->ad_type))
    return nullptr;
  engine::json::Value levels = j.find("levels");
  // A missing or null list stays unset, but [] gives a set, empty list, which ToString writes as
  // [] again.
  if (levels && !levels.is_null()) {
    if (!levels.is_array()) return nullptr;
    std::vector<ConversionLevel> list;
    for (engine::json::Value l : levels.elements()) {
      // Null is allowed for a field, not for an element: [{"link":"a"}, null] rejects the whole
      // model.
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
  // The replace handler substitutes invalid UTF-8 bytes; the default one would throw on them.
  return j.dump(4, ' ', false, Json::error_handler_t::replace);
}

}  // namespace WimoWORKS
