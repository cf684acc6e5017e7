/*
 * Turns prefab files into assets that hold a parsed scene template, and reads the root name from
 * its first object.
 */
#include "engine/scene/prefab.h"

#include "engine/scene/component_registry.h"
#include "resources_internal.h"

namespace engine {

std::string Prefab::rootName() const {
  if (!template_ || template_->objects().empty()) return {};
  return template_->objects().front().name;
}

namespace detail {

std::shared_ptr<Asset> LoadPrefabAsset(const AssetSource& src, std::string* error) {
  std::vector<std::string> errors;
  auto t = SceneTemplate::Parse(src.path, src.bytes, SceneTemplate::Kind::Prefab,
                                ComponentRegistry::Instance(), &errors);
  if (!t) {
    // All parse errors are joined into one string, for example "a; b", since the loader interface
    // returns a single message.
    for (auto& e : errors) *error += (error->empty() ? "" : "; ") + e;
    return nullptr;
  }
  return std::make_shared<Prefab>(std::move(t));
}

}  // namespace detail
}  // namespace engine
