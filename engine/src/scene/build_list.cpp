#include "engine/scene/build_list.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/file_util.h"

namespace engine {

namespace {
bool SafeRelative(const std::string& p) {
  std::filesystem::path path(p);
  if (p.empty() || path.is_absolute()) return false;
  for (auto& part : path)
    if (part == "..") return false;
  return true;
}
}  // namespace

std::optional<BuildList> BuildList::Parse(const std::string& text, std::string* error) {
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  auto fail = [&](const std::string& why) {
    if (error) *error = "build.json: " + why;
    return std::nullopt;
  };
  if (doc.is_discarded()) return fail("not valid JSON");
  if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
    return fail("expected {\"scenes\": [...]}");
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "scenes") return fail("unknown key '" + it.key() + "'");
  BuildList list;
  std::set<std::string> seen;
  const auto& scenes = doc["scenes"];
  for (size_t i = 0; i < scenes.size(); ++i) {
    const auto& s = scenes[i];
    Entry e;
    std::string where = "scene #" + std::to_string(i);
    if (s.is_string()) {
      e.name = s.get<std::string>();
      e.path = "scenes/" + e.name + ".json";
    } else if (s.is_object() && s.contains("name") && s["name"].is_string()) {
      e.name = s["name"].get<std::string>();
      e.path = "scenes/" + e.name + ".json";
      for (auto it = s.begin(); it != s.end(); ++it) {
        if (it.key() == "name") continue;
        if (it.key() != "path" || !it->is_string())
          return fail(where + ": unknown key '" + it.key() + "' or a path that is not a string");
        e.path = it->get<std::string>();
      }
    } else {
      return fail(where + ": expected a name or {\"name\": ..., \"path\": ...}");
    }
    if (e.name.empty()) return fail(where + ": empty name");
    if (!SafeRelative(e.path))
      return fail(where + ": path '" + e.path + "' leaves the asset folder");
    if (!seen.insert(e.name).second)
      return fail(where + ": scene '" + e.name + "' is listed twice");
    list.scenes_.push_back(std::move(e));
  }
  if (list.scenes_.empty()) return fail("the list of scenes is empty");
  return list;
}

std::optional<BuildList> BuildList::Load(const std::string& asset_dir, std::string* error) {
  std::string path = files::Join(asset_dir, "build.json");
  auto text = files::ReadFile(path);
  if (!text) {
    if (error) *error = path + ": not found";
    return std::nullopt;
  }
  auto list = Parse(*text, error);
  if (!list && error) *error = files::Join(asset_dir, *error);
  return list;
}

int BuildList::IndexOf(const std::string& name_or_path) const {
  for (size_t i = 0; i < scenes_.size(); ++i)
    if (scenes_[i].name == name_or_path || scenes_[i].path == name_or_path)
      return static_cast<int>(i);
  return -1;
}

}  // namespace engine
