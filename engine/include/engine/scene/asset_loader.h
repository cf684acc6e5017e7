#pragma once
// The hook through which engine modules teach Resources their asset types.
//
// A loader is registered per file extension and gets the file's bytes; it
// returns the asset (of the wanted type when it can make several, such as a
// texture or a sprite from one ".png") or null with *error set. Loaders run
// on the main thread. Example (a sprite module):
//
//   engine::Resources::RegisterLoader(".png",
//       [](const engine::AssetSource& src, std::string* error) -> std::shared_ptr<engine::Asset> {
//         auto tex = Texture2D::DecodePng(src.bytes, error);
//         if (!tex) return nullptr;
//         if (*src.want.type == typeid(Sprite)) return Sprite::Create(tex);
//         return tex;
//       });
//
// Resources sets name() and path() of what a loader returns and caches it by
// path and type. A sub-asset path "atlas.png#owl" reaches the loader with
// `sub` == "owl".

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/field_reader.h"

namespace engine {

class Asset;

struct AssetSource {
  std::string path;       // relative to the asset root, without the "#sub" part
  std::string full_path;  // on disk
  std::string extension;  // lower case, with the dot: ".png"
  std::string sub;        // sub-asset name, or ""
  const std::string& bytes;
  AssetTypeQuery want;
};

using AssetLoader = std::function<std::shared_ptr<Asset>(const AssetSource&, std::string* error)>;

}  // namespace engine
