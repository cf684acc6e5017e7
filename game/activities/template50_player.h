#pragma once
// The catch scene's figure. The main figure (`mainPlayer`) waits for its
// START animation, then starts the round (the active Template50 goes to state
// 0) and, with `touchAndHoldControl`, follows the held pointer at up to
// `movementSpeed` x 6 units per second, kept on screen with its animation
// offset taken into account. Touching an ACTIVE catch object hits it and pays
// its coins; objects in any other state are ignored. Other figures neither
// move nor start the round. Main thread.

#include <cstdint>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace game {

class PlayObj;
class ScriptedAnimationController;

class Template50Player : public engine::Component {
 public:
  enum class GameState : int32_t { ACTIVE = 0, START_ANIMATION = 1 };

  GameState state = GameState::ACTIVE;
  // Authoring.
  int movementSpeed = 0;
  bool touchAndHoldControl = false;
  bool mainPlayer = false;

  // Run-time state.
  engine::Ref<PlayObj> playObj;
  engine::Vector2 speed;
  // The range of the figure's centre that keeps its sprite on screen.
  engine::Vector2 minPosition;
  engine::Vector2 maxPosition;
  engine::Vector2 size;
  engine::Ref<ScriptedAnimationController> animationsController;

  void Start() override;
  void Update() override;
  void OnCollisionEnter2D(const engine::Collision2D& c) override;

  const char* TypeName() const override { return "Template50Player"; }

 private:
  void CalculateBoundaries();
  void Follow();
};

}  // namespace game
