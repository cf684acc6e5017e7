#pragma once
// An object template: a ".prefab" file, or an entry of a scene file's
// "prefabs". Make copies with Instantiate (instantiate.h).

#include <memory>

#include "engine/scene/asset.h"
#include "engine/scene/scene_template.h"

namespace engine {

class Prefab : public Asset {
 public:
  Prefab() = default;
  explicit Prefab(std::shared_ptr<const SceneTemplate> t) : template_(std::move(t)) {}
  const SceneTemplate* sceneTemplate() const { return template_.get(); }
  // Name of the template's root object.
  std::string rootName() const;

 private:
  std::shared_ptr<const SceneTemplate> template_;
};

}  // namespace engine
