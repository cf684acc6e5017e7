#pragma once
// Packaged assets by name and type.
//
// The asset root is the game's asset folder (the one holding build.json);
// `Load` looks in its "resources" sub-folder by name without extension
// ("ui/Logo" finds resources/ui/Logo.png, .txt, ...), `LoadAsset` takes a
// path relative to the root with its extension (what scene files use).
// Either returns null (and logs nothing) when the file is missing or no file
// of that name gives the wanted type. Built-in types: TextAsset (text
// extensions), Prefab (".prefab") and settings assets (".asset", types from
// ComponentRegistry::RegisterAsset). Other modules add loaders by extension
// (asset_loader.h). Loaded assets are cached by path and type. Main thread.

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/asset.h"
#include "engine/scene/asset_loader.h"
#include "engine/scene/resource_request.h"

namespace engine {

class Resources {
 public:
  static void SetAssetRoot(const std::string& dir);
  static const std::string& assetRoot();
  static std::string resourcesFolder();

  // Adds or replaces the loader of an extension (".png"; case-insensitive).
  static void RegisterLoader(const std::string& extension, AssetLoader loader);
  static bool HasLoader(const std::string& extension);

  template <typename T>
  static std::shared_ptr<T> Load(const std::string& name) {
    return std::dynamic_pointer_cast<T>(Load(name, AssetTypeQuery::Of<T>()));
  }
  static std::shared_ptr<Asset> Load(const std::string& name, const AssetTypeQuery& want);

  // Loads in the background; done in a later frame.
  template <typename T>
  static std::shared_ptr<ResourceRequest> LoadAsync(const std::string& name) {
    return LoadAsync(name, AssetTypeQuery::Of<T>());
  }
  static std::shared_ptr<ResourceRequest> LoadAsync(const std::string& name,
                                                    const AssetTypeQuery& want);

  // By path relative to the asset root ("art/logo.png", "atlas.png#owl").
  // On failure *error says why (missing file, no loader, wrong type, bad content).
  template <typename T>
  static std::shared_ptr<T> LoadAsset(const std::string& path, std::string* error = nullptr) {
    return std::dynamic_pointer_cast<T>(LoadAsset(path, AssetTypeQuery::Of<T>(), error));
  }
  static std::shared_ptr<Asset> LoadAsset(const std::string& path, const AssetTypeQuery& want,
                                          std::string* error = nullptr);

  // Drops the cache; assets still held elsewhere live on.
  static void UnloadUnusedAssets();
  // Forgets the root, the cache and the loaders added by other modules (tests).
  static void Reset();
};

}  // namespace engine
