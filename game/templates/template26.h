#pragma once
// The runner scene's template: a timed round in which copies of hidden
// template objects cross the screen at random intervals (`addInterval` x 0.7
// to 1.3) while the figure jumps over or into them. When `gameTime` is over
// and the last copy has gone, the end sequence runs and the figure stops.
// Pause stops the copies, the scrolling strips, every play object but the
// continue button, and the figure; continue resumes them, and its tap is not
// a jump. Main thread.

#include <vector>

#include "engine/core/object.h"
#include "game/templates/template.h"

namespace game {

class MovingImage;
class Template26Player;
class Template26RoadObject;

class Template26 : public Template {
 public:
  // Authoring.
  float gameTime = 0;
  float addInterval = 0;
  float roadObjTime = 0;
  std::vector<engine::Ref<Template26RoadObject>> roadObjectsData;

  // Run-time state.
  std::vector<engine::Ref<Template26RoadObject>> roadObjects;
  engine::Ref<Template26Player> player;
  std::vector<engine::Ref<MovingImage>> movingImages;
  bool movingImagesFound = false;

  void Update() override;
  void OnPauseButtonClick() override;
  void OnContinueButtonClick() override;
  void OnHomeButtonClick() override;

  const char* TypeName() const override { return "Template26"; }

 private:
  void UpdateGameplay();
  void DisablePlayerMovement(bool disable);
};

}  // namespace game
