/*
 * Keeps the list of enabled renderers and each renderer's material, which is either shared or its
 * own. The list holds raw pointers, so a renderer must leave it on disable or, failing that, on
 * destruction.
 */
#include "engine/render/renderer.h"

#include <algorithm>

#include "engine/render/sorting_layer.h"

namespace engine {
namespace {
std::vector<Renderer*>& Registry() {
  static std::vector<Renderer*> all;
  return all;
}
}  // namespace

Renderer::~Renderer() {
  if (registered_) {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
  }
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
  material_ = std::move(m);
  own_material_ = false;
}

const std::shared_ptr<Material>& Renderer::material() {
  if (!own_material_) {
    // Copy on first access: the caller may edit the result without changing other renderers that
    // share the material. With no material the flag stays false, so a later call tries again.
    if (material_) material_ = std::make_shared<Material>(*material_);
    own_material_ = material_ != nullptr;
  }
  return material_;
}

void Renderer::SetMaterial(std::shared_ptr<Material> m) {
  material_ = std::move(m);
  own_material_ = material_ != nullptr;
}

std::string Renderer::sortingLayerName() const {
  return SortingLayer::IDToName(sortingLayerID);
}
void Renderer::SetSortingLayerName(const std::string& name) {
  sortingLayerID = SortingLayer::NameToID(name);
}

const std::vector<Renderer*>& Renderer::All() {
  return Registry();
}

void Renderer::OnEnable() {
  // Enabling twice must not list the renderer twice.
  if (registered_) return;
  Registry().push_back(this);
  registered_ = true;
}

void Renderer::OnDisable() {
  if (!registered_) return;
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
  registered_ = false;
}

}  // namespace engine
