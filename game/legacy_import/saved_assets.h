#pragma once
// Where the earlier (Flash) version of the app kept its files, and the
// listings of what it left there: its two ".sol" files, its composed images
// and its photos.
//
// The folder ("Local Store") follows the platform name of the app
// configuration; on a platform without one nothing is found. Every path is
// read under `root_prefix` (empty: the paths as they stand on the device),
// which tests and the executable point at a fixture tree. Listings are
// sorted by name, so they come in the same order on every file system.
// Main thread.

#include <string>
#include <vector>

#include "engine/core/static_reset.h"
#include "game/legacy_import/shared_object.h"

namespace game {

class SavedAssets {
 public:
  static void Reset();
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);

  // Regular expressions searched on the full path of a file.
  static constexpr const char* SMART_PATTERN = "smartObj_[0-9]+(?=\\.png)";
  static constexpr const char* PHOTO_PATTERN = "photo_[0-9]+(?=\\.png)";

  static inline std::string bundle_id;
  static inline std::string builder_app_id;
  // The earlier version's "Local Store" folder with a trailing "/"; empty on
  // other platforms.
  static inline std::string main_path;
  // Folder the earlier version's paths are taken under (no trailing "/").
  static inline std::string root_prefix;

  static void Init(const std::string& app_identifier, const std::string& builder_app_number);
  // "global.sol", then the app's own file, both into one shared object.
  static SharedObject GetSharedObject();
  static std::vector<std::string> GetSmarts();
  // The photos of every scene folder inside "Game_" + app number.
  static std::vector<std::string> GetAllPhotos();
  static std::vector<std::string> GetScenePhotos(const std::string& scene_id);
  // The files directly in `folder` whose full path matches `pattern`
  // (ECMAScript); empty when the folder is missing or the pattern is bad.
  static std::vector<std::string> GetFilesByPattern(const std::string& folder,
                                                    const std::string& pattern);
  // The sub-folders directly in `folder`, sorted by name, each with a
  // trailing "/".
  static std::vector<std::string> GetFolders(const std::string& folder);
};

}  // namespace game
