#pragma once
// An object of the runner scene: it comes in from a screen edge, crosses the
// screen along one axis, and disappears when the figure touches it or when it
// has left the screen. Objects placed in a scene are hidden templates; the
// scene controller copies them (DuplicateRoadObject) and removes copies in
// STAT_DELETED.
//
// Motion is on the play object's position: across at frame time x (`speed` /
// 10, integer division) units per second, up and down at (`speed` / 100).
// A horizontal object leaves past W / 100 + 1.5 x size / 100 world units, a
// vertical one once its screen y is beyond H + 1.3 x size y or -1.3 x size y
// pixels. Main thread.

#include <memory>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/objects/play_obj.h"

namespace engine {
class SkeletonAnimation;
class SpriteRenderer;
}  // namespace engine

namespace game {

class ParticlePresetController;
class ScriptedAnimationController;

class Template26RoadObject : public engine::Component {
 public:
  static constexpr int STAT_ACTIVE = 100;
  static constexpr int STAT_DISAPPEARING = 101;
  static constexpr int STAT_WAITING_FOR_SOUND_END = 102;
  static constexpr int STAT_DELETED = 103;

  // Authoring: 0 right, 180 left, 90 up, 270 down.
  int angle = 0;
  int speed = 0;
  int coinsValue = 0;
  bool correctObject = false;
  PlayObj::ApixSound hitSound;
  // Every object placed in a scene is a template; copies get false.
  bool isRoadObjectData = true;

  // Run-time state.
  bool paused = false;
  int side = 1;
  int state = 0;
  bool horizontal = true;
  bool disappeared = false;
  engine::Ref<PlayObj> playObj;
  // Drawn size in pixels at 100 pixels per unit.
  engine::Vector2 size;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  engine::Ref<engine::SkeletonAnimation> skeAnimation;
  engine::Ref<ParticlePresetController> particlePresetController;
  engine::Ref<ScriptedAnimationController> animationController;

  void Start() override;
  void Update() override;

  void PlayHitSound();
  // END with an animation controller; otherwise made invisible.
  void Disappear();
  void SetStartPos();
  // A live copy of this template (active, not yet started).
  Template26RoadObject* DuplicateRoadObject();

  const char* TypeName() const override { return "Template26RoadObject"; }

 private:
  void TakeComponents();
  void Move();
  bool HasLeft() const;
};

}  // namespace game
