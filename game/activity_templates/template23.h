#pragma once
// The scratch-off scene: ends when every EraseLayer of the scene is done. A
// scene without layers is done in its first frame.

#include <vector>

#include "game/templates/template.h"

namespace game {

class EraseLayer;

class Template23 : public Template {
 public:
  std::vector<engine::Ref<EraseLayer>> layers;

  void Start() override;
  void Update() override;
  const char* TypeName() const override { return "Template23"; }
};

}  // namespace game
