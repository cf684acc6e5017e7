#pragma once
// The catch scene's template: the round waits in STAT_PLAYING_START_ANIMATION
// until the main figure has played its start animation, then copies of
// hidden template objects cross the screen in three lanes every
// `spawnInterval` x 0.7 to 1.3 seconds. ENDED copies are removed. When
// `gameTime` is over the end sequence runs, whatever copies are left. Life
// icons are shown with AddLives and taken with DecrementLives; the last one
// taken reloads the scene at once. Main thread.

#include <vector>

#include "engine/core/object.h"
#include "game/templates/template.h"

namespace game {

class Template50RoadObject;

class Template50 : public Template {
 public:
  static constexpr int STAT_PLAYING_START_ANIMATION = 100;

  // Authoring.
  float gameTime = 0;
  float spawnInterval = 0;
  float roadObjTime = 0;
  std::vector<engine::Ref<Template50RoadObject>> roadObjectsData;
  std::vector<engine::Ref<PlayObj>> lives;

  // Run-time state.
  std::vector<engine::Ref<Template50RoadObject>> roadObjects;
  int livesLeft = 0;
  // While above 0 no life is lost.
  float doNotDieTime = 0;

  void Start() override;
  void Update() override;

  void AddLives();
  void DecrementLives();

  const char* TypeName() const override { return "Template50"; }

 private:
  void UpdateGameplay();
};

}  // namespace game
