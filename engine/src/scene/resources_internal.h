#pragma once
// Loaders of the scene module's own asset types, used by Resources.

#include <memory>
#include <string>

#include "engine/scene/asset_loader.h"

namespace engine::detail {

std::shared_ptr<Asset> LoadPrefabAsset(const AssetSource& src, std::string* error);

}  // namespace engine::detail
