#pragma once
// The scene templates of the painting activities.
//
// Template40, the drawing scene: the child paints the scene's paint-to-reveal
// layers with hand-held tools; once every layer is done (at once when there
// is none) the end sequence runs, and the tools stop reacting. Template44,
// the colouring scene: pictures coloured with crayons, "btn_clear" resets
// them, "btn_next" ends the scene.
//
// Both restore at their first frame the tools unlocked in earlier visits,
// stored under "Scene_id_" + sceneID + "_Purchased_Tools" ("3,7"): only while
// the kit's entry object "WimoWORKS" exists; a part that is not a decimal
// number is skipped (logged), duplicates are read once; each listed Tool's
// lock is opened. They run after Tool and Template44Tool, so the locks those
// make exist. Main thread.

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "game/templates/template.h"

namespace game {

class DrawLayer;
class Template44Layer;

// The stored unlocks of `sceneID` into `list` (emptied first) and the locks
// of the listed tools opened; nothing without "WimoWORKS" or the key.
void RestoreUnlockedTools(const std::string& sceneID, std::vector<int>& list);

class Template40 : public Template {
 public:
  static constexpr int kExecutionOrder = 2;

  engine::Ref<PlayObj> nextButton;
  std::vector<engine::Ref<DrawLayer>> layers;
  std::vector<int> unlockedToolsList;

  // Every layer is done (true when there is none).
  bool SceneCompleted() const;
  // Every tool disabled, its box collider off.
  void DisableTools();

  void Start() override;
  void PlayEndAnimationsAndSounds() override;
  void Update() override;
  const char* TypeName() const override { return "Template40"; }
};

class Template44 : public Template {
 public:
  static constexpr int kExecutionOrder = 2;

  std::vector<int> unlockedToolsList;
  engine::Ref<engine::SceneObject> btnTakePhoto, colorSlider, btnMagic, btnClear, btnBack,
      sliderObj;
  engine::Ref<PlayObj> btnNext;
  std::vector<engine::Ref<Template44Layer>> layers;

  // Every picture back to its starting texture.
  void ClearLayers();

  void Start() override;
  void Update() override;
  const char* TypeName() const override { return "Template44"; }
};

}  // namespace game
