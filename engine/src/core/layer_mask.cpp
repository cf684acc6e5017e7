/*
 * Translates between layer numbers and names through one fixed table, and folds a list of names
 * into a bit mask with one bit per layer.
 */
#include "engine/core/layer_mask.h"

namespace engine {

namespace {

struct Named {
  int layer;
  const char* name;
};

constexpr Named kNames[] = {
    {0, "Default"}, {1, "TransparentFX"},       {2, "Ignore Raycast"},       {4, "Water"},
    {5, "UI"},      {LayerMask::kDraw, "Draw"}, {LayerMask::kErase, "Erase"}};

}  // namespace

int LayerMask::NameToLayer(const std::string& name) {
  for (const Named& n : kNames)
    if (name == n.name) return n.layer;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  for (const Named& n : kNames)
    if (layer == n.layer) return n.name;
  return {};
}

int LayerMask::GetMask(std::initializer_list<std::string> names) {
  int mask = 0;
  for (const std::string& name : names) {
    const int layer = NameToLayer(name);
    // Unknown names come back as -1 and must not reach the shift; "Water" and "UI" give 16 | 32 =
    // 48.
    if (layer >= 0) mask |= 1 << layer;
  }
  return mask;
}

}  // namespace engine
