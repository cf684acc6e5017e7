#pragma once
// A plain scene that ends on its "btn_next" (or a play object's scene link);
// Template51 is one without the coin counter. Template49ProgressBarHolder
// puts a progress bar under each regrowing coin of the scene when the scene
// calls `initialise`.

#include "game/templates/template.h"

namespace game {

class Template49 : public Template {
 public:
  void Start() override;
  const char* TypeName() const override { return "Template49"; }
};

class Template51 : public Template {
 public:
  void Start() override;
  const char* TypeName() const override { return "Template51"; }
};

class Template49ProgressBarHolder : public engine::Component {
 public:
  // The bar's model; its first child's sprite renderer is the fill.
  engine::Ref<engine::SceneObject> progressBarPrefab;

  // A bar half the coin sprite's height below each CoinTreeCoin, just in front of it.
  void initialise();
  const char* TypeName() const override { return "Template49ProgressBarHolder"; }
};

}  // namespace game
