#pragma once
// Names of the object layers (SceneObject::layer, 0..31) and culling masks
// built from them. The table is fixed: the engine's built-in layers plus the
// game's brush layers "Draw" (9) and "Erase" (10).

#include <initializer_list>
#include <string>

namespace engine {

class LayerMask {
 public:
  static constexpr int kDraw = 9;
  static constexpr int kErase = 10;

  // -1 for a name that is not in the table.
  static int NameToLayer(const std::string& name);
  // The empty text for a layer without a name or outside 0..31.
  static std::string LayerToName(int layer);
  // The bits of the named layers; unknown names add nothing.
  static int GetMask(std::initializer_list<std::string> names);
};

}  // namespace engine
