/*
 * Works out the folder where the earlier version kept its data and lists what is in it. Init
 * builds main_path from the platform name, the bundle id and root_prefix, and the getters for
 * saved content join their sub-folders to it, so root_prefix must be set before Init, and Init
 * must run before those getters. While main_path is empty they return empty results without
 * touching the disk. Photos and composed images share one pattern listing; the two shared objects
 * go through the parser.
 */
#include "game/legacy_import/saved_assets.h"

#include <algorithm>
#include <filesystem>
#include <regex>

#include "engine/core/application.h"
#include "engine/core/file_util.h"
#include "game/legacy_import/shared_object_parser.h"
#include "kit/foundation/app_config/app_config.h"

namespace game {

namespace {

std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// The prefix without its trailing separators, so it joins an absolute path.
std::string Prefix() {
  std::string p = SavedAssets::root_prefix;
  while (!p.empty() && p.back() == '/') p.pop_back();
  return p;
}

}  // namespace

// Clears root_prefix as well, so a caller reading from a fixture tree sets it again before the
// next Init.
void SavedAssets::Reset() {
  bundle_id.clear();
  builder_app_id.clear();
  main_path.clear();
  root_prefix.clear();
}

void SavedAssets::Init(const std::string& app_identifier, const std::string& builder_app_number) {
  bundle_id = app_identifier;
  builder_app_id = builder_app_number;
  const std::string& platform = WimoWORKS::AppConfig::platform_name;
  const std::string& b = bundle_id;
  std::string path;
  if (platform == "android") {
    path = "/data/user/0/" + b;
    // The bundle id appears twice: com.a.b gives /data/user/0/com.a.b/com.a.b/Local Store/.
    path += "/" + b + "/Local Store/";
  } else if (platform == "amazon") {
    path = "/data/data/" + b;
    path += "/" + b + "/Local Store/";
  } else if (platform == "ios") {
    path = engine::files::ParentPath(engine::Application::persistentDataPath());
    path += "/Library/Application Support/";
    path += b;
    path += "/Local Store/";
  }
  // The prefix is copied in here, so a later change of root_prefix has no effect until Init runs
  // again.
  main_path = path.empty() ? std::string() : Prefix() + path;
}

SharedObject SavedAssets::GetSharedObject() {
  SharedObject so;
  if (main_path.empty()) return so;
  // The global file goes first, so for a key held by both files SharedObject::Get finds the global
  // value.
  so = SharedObjectParser::Parse(main_path + "#SharedObjects/global.sol", std::move(so));
  std::string own = bundle_id;
  // The id com.a.b becomes the nested path #SharedObjects/#com/a/b.sol.
  std::replace(own.begin(), own.end(), '.', '/');
  std::string path = main_path;
  path += "#SharedObjects/#";
  path += own;
  path += ".sol";
  return SharedObjectParser::Parse(path, std::move(so));
}

std::vector<std::string> SavedAssets::GetSmarts() {
  if (main_path.empty()) return {};
  return GetFilesByPattern(main_path + "content/SmartObj/", SMART_PATTERN);
}

std::vector<std::string> SavedAssets::GetAllPhotos() {
  std::vector<std::string> photos;
  if (main_path.empty()) return photos;
  for (const std::string& folder : GetFolders(main_path + "Game_" + builder_app_id + "/"))
    for (std::string& p : GetFilesByPattern(folder, PHOTO_PATTERN)) photos.push_back(std::move(p));
  return photos;
}

std::vector<std::string> SavedAssets::GetScenePhotos(const std::string& scene_id) {
  if (main_path.empty()) return {};
  std::string folder = main_path + "Game_" + builder_app_id;
  folder += "/Template";
  folder += scene_id;
  folder += "/";
  return GetFilesByPattern(folder, PHOTO_PATTERN);
}

std::vector<std::string> SavedAssets::GetFilesByPattern(const std::string& folder,
                                                        const std::string& pattern) {
  std::vector<std::string> found;
  std::regex re;
  try {
    re = std::regex(pattern, std::regex::ECMAScript);
  } catch (const std::regex_error& e) {
    engine::Debug::LogWarning("SavedAssets: bad pattern '" + pattern + "': " + e.what());
    return found;
  }
  std::string dir = WithSlash(folder);
  std::vector<std::string> names;
  for (engine::files::FileEntry& f : engine::files::ListFiles(dir))
    names.push_back(std::move(f.name));
  // Names sort as text, so photo_10.png comes before photo_2.png.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    std::string path = dir + name;
    bool match = false;
    try {
      match = std::regex_search(path, re);
    } catch (const std::regex_error& e) {  // a path too complex for the matcher
      engine::Debug::LogWarning("SavedAssets: cannot match " + path + ": " + e.what());
    }
    if (match) found.push_back(std::move(path));
  }
  return found;
}

std::vector<std::string> SavedAssets::GetFolders(const std::string& folder) {
  namespace fs = std::filesystem;
  std::vector<std::string> folders;
  std::error_code ec;
  // With an error code a missing folder does not throw: ec is set, the loop does not run and the
  // list stays empty.
  fs::directory_iterator it(folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code type_ec;
    // The separate error code lets an entry whose type cannot be read be passed over without
    // ending the loop.
    if (it->is_directory(type_ec))
      folders.push_back(WithSlash(folder) + it->path().filename().string() + "/");
  }
  std::sort(folders.begin(), folders.end());
  return folders;
}

}  // namespace game
