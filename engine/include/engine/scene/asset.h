#pragma once
// Base of every loadable asset: text assets, prefabs, settings objects, and
// the sprites, textures, clips and fonts of the other engine modules.
//
// Assets are shared: `Resources` hands out std::shared_ptr<T> and caches them
// by path and type. `path()` is the asset's file relative to the asset root
// (with its extension, plus "#sub" for a sub-asset such as one sprite of an
// atlas); scene files refer to assets by that path, and a written scene uses it.

#include <string>

#include "engine/core/object.h"

namespace engine {

class Asset : public Object {
 public:
  ~Asset() override = default;

  // File name without folder and extension ("logo" for "art/logo.png").
  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& path() const { return path_; }
  void SetPath(std::string p) { path_ = std::move(p); }

 private:
  std::string name_;
  std::string path_;
};

}  // namespace engine
