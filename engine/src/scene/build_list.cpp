/*
 * Reads build.json into an ordered list of scenes with unique names. Load fetches the text and
 * hands it to Parse, which gives up at the first problem and describes it in error if the caller
 * passed one. IndexOf then turns a name or path into a position in that list.
 */
#include "engine/scene/build_list.h"

#include <filesystem>
#include <set>

#include "engine/core/file_util.h"
#include "engine/core/json_reader.h"

namespace engine {

namespace {
// Judges the text alone, without looking at the disk. Any part equal to ".." is refused, so
// "a/../b" fails although it would end up inside, while "a..b" passes.
bool SafeRelative(const std::string& p) {
  std::filesystem::path path(p);
  if (p.empty() || path.is_absolute()) return false;
  for (auto& part : path)
    if (part == "..") return false;
  return true;
}
}  // namespace

std::optional<BuildList> BuildList::Parse(const std::string& text, std::string* error) {
  json::Document parsed;
  auto fail = [&](const std::string& why) {
    if (error) *error = "build.json: " + why;
    return std::nullopt;
  };
  if (!parsed.Parse(text)) return fail("not valid JSON");
  json::Value doc = parsed.root();
  if (!doc.is_object() || !doc.find("scenes").is_array())
    return fail("expected {\"scenes\": [...]}");
  // Unknown keys are errors, so a misspelt one is reported instead of being ignored.
  for (json::Member m : doc.members())
    if (m.key() != "scenes") return fail("unknown key '" + std::string(m.key()) + "'");
  BuildList list;
  std::set<std::string> seen;
  size_t i = 0;
  for (json::Value s : doc.find("scenes").elements()) {
    Entry e;
    std::string where = "scene #" + std::to_string(i++);
    if (s.is_string()) {
      e.name = std::string(s.as_string());
      // The name alone settles the path: "menu" becomes "scenes/menu.json".
      e.path = "scenes/" + e.name + ".json";
    } else if (s.is_object() && s.find("name").is_string()) {
      e.name = std::string(s.find("name").as_string());
      e.path = "scenes/" + e.name + ".json";
      for (json::Member m : s.members()) {
        if (m.key() == "name") continue;
        if (m.key() != "path" || !m.value().is_string())
          return fail(where + ": unknown key '" + std::string(m.key()) +
                      "' or a path that is not a string");
        // Replaces the default path built from the name, whichever of the two keys comes first.
        e.path = std::string(m.value().as_string());
      }
    } else {
      return fail(where + ": expected a name or {\"name\": ..., \"path\": ...}");
    }
    if (e.name.empty()) return fail(where + ": empty name");
    // Default paths need this check as well, since the name "../x" would give "scenes/../x.json".
    if (!SafeRelative(e.path))
      return fail(where + ": path '" + e.path + "' leaves the asset folder");
    // Only names have to be unique; two entries may share a path, and IndexOf then finds the
    // first.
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
  // The message from Parse begins with "build.json: ", so joining the folder in front of it names
  // the full path.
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
