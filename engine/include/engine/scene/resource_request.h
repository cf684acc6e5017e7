#pragma once
// A background load started by Resources::LoadAsync. The file is read on a
// worker; the asset is made on the main thread in a later frame. Poll isDone
// or add to `completed` (raised on the main thread, once).

#include <functional>
#include <memory>

#include "engine/core/event.h"
#include "engine/scene/asset.h"

namespace engine {

class ResourceRequest {
 public:
  bool isDone() const { return done_; }
  float progress() const { return done_ ? 1.0f : 0.0f; }
  // The loaded asset; null when missing or of another type.
  const std::shared_ptr<Asset>& asset() const { return asset_; }
  template <typename T>
  std::shared_ptr<T> As() const {
    return std::dynamic_pointer_cast<T>(asset_);
  }
  Event<ResourceRequest&> completed;

  // Used by Resources.
  void Finish(std::shared_ptr<Asset> a);

 private:
  bool done_ = false;
  std::shared_ptr<Asset> asset_;
};

}  // namespace engine
