#pragma once
// The spawner scene's template: a timed round in which copies of hidden
// template objects cross the screen, the first in the first frame of play and
// then every `spawnInterval` x 0.7 to 1.3 seconds, and the player taps them
// away. A copy is removed once it is outside the screen or was tapped without
// an animation. When `gameTime` is over and no copy is left, the end sequence
// runs. "btn_next" is required and stays hidden. Main thread.

#include <vector>

#include "engine/core/object.h"
#include "game/templates/template.h"

namespace game {

class Template37RoadObject;

class Template37 : public Template {
 public:
  // Authoring.
  bool showNextButton = false;
  float gameTime = 0;
  float spawnInterval = 0;
  std::vector<engine::Ref<Template37RoadObject>> roadObjectsData;

  // Run-time state.
  engine::Ref<PlayObj> btnNext;
  float roadObjTime = 0;
  std::vector<engine::Ref<Template37RoadObject>> roadObjects;

  void Start() override;
  void Update() override;

  const char* TypeName() const override { return "Template37"; }

 private:
  void UpdateGameplay();
};

}  // namespace game
