#pragma once
// The scrub scene: done when every Template34Layer is completed. It then
// shows "btn_next" and waits (STAT_WAITING_NEXT) with `showNextButton`, or
// plays the end at once. A scene without layers is done in its first frame.
// Without "btn_next" the button steps are skipped with one logged error and
// the scene ends at once.

#include <vector>

#include "game/templates/template.h"

namespace game {

class Template34Layer;

class Template34 : public Template {
 public:
  std::vector<engine::Ref<Template34Layer>> allLayers;
  engine::Ref<PlayObj> btnNext;
  // Authoring values.
  bool animateOnHold = false;
  bool showNextButton = false;

  void Start() override;
  void Update() override;
  const char* TypeName() const override { return "Template34"; }
};

}  // namespace game
