#pragma once
// The badge templates of tool locks: a settings asset loaded by the resource
// name "LocksPrefabs" (resources/LocksPrefabs.asset, type "LocksPrefabs").

#include <memory>

#include "engine/scene/asset.h"
#include "engine/scene/field_table.h"
#include "engine/scene/prefab.h"
#include "engine/ui/font.h"

namespace game {

class LocksPrefabs : public engine::Asset {
 public:
  static constexpr const char* RESOURCE_NAME = "LocksPrefabs";

  std::shared_ptr<engine::Prefab> adLock;
  // With a text label child named "priceText".
  std::shared_ptr<engine::Prefab> coinsLock;
  std::shared_ptr<engine::Font> coinsTextFont;  // authoring only

  static engine::FieldTable<LocksPrefabs> Fields() {
    return engine::FieldTable<LocksPrefabs>()
        .Field("adLock", &LocksPrefabs::adLock)
        .Field("coinsLock", &LocksPrefabs::coinsLock)
        .Field("coinsTextFont", &LocksPrefabs::coinsTextFont);
  }
};

}  // namespace game
