#pragma once
// The drag-and-drop scene: done when every Draggable has snapped (a scene
// without pieces is done in its first frame). With `showNextButton` it shows
// "btn_next" once and waits (STAT_WAITING_NEXT); otherwise, or when the
// scene has no such button (one logged error), it plays the end at once.

#include <vector>

#include "game/templates/template.h"

namespace game {

class Draggable;

class Template20 : public Template {
 public:
  bool showNextButton = false;  // authoring
  std::vector<engine::Ref<Draggable>> draggables;
  engine::Ref<engine::SceneObject> btnNext;

  void Start() override;
  void Update() override;
  const char* TypeName() const override { return "Template20"; }
};

// A marker some drag scenes carry on their tools; no behaviour.
class Template20Tool : public engine::Component {
 public:
  const char* TypeName() const override { return "Template20Tool"; }
};

}  // namespace game
