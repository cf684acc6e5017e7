#pragma once
// An object of the spawner scene: it crosses the screen in a straight line at
// `speed` / 10 units per second (angle 0 right, 90 down, 180 left, 270 up; any
// other angle stands still) and is tapped away. A tap plays the correct sound,
// pays the coins once, and either plays END while the object goes on moving
// (it is removed once outside the screen) or, without animations, marks it
// `destroyed` for the scene controller. It keeps moving while the scene is
// paused. Objects placed in a scene are hidden templates that the scene
// controller copies. Main thread.

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/activities/clickable.h"

namespace engine {
class SkeletonAnimation;
class SpriteRenderer;
}  // namespace engine

namespace game {

class ParticlePresetController;
class PlayObj;
class ScriptedAnimationController;

class Template37RoadObject : public Clickable {
 public:
  // Authoring.
  int angle = 0;
  float speed = 0;
  bool correctObject = false;

  // Run-time state.
  engine::Ref<PlayObj> playObj;
  engine::Vector2 speedVector;
  bool clicked = false;
  // Tapped without animations: the scene controller removes it.
  bool destroyed = false;
  engine::Ref<ScriptedAnimationController> animationController;
  // Pixels beyond an edge before the object counts as outside (half its size).
  engine::Vector2 screenThreshold;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  bool isRoadObjectData = true;
  engine::Ref<engine::SkeletonAnimation> skeAnimation;
  engine::Ref<ParticlePresetController> particlePresetController;

  void Start() override;
  void OnMouseUpAsButton() override;
  void Update() override;

  Template37RoadObject* DuplicateRoadObject();
  bool IsOutsideScreen() const;

  const char* TypeName() const override { return "Template37RoadObject"; }

 private:
  void TakeComponents();
};

}  // namespace game
