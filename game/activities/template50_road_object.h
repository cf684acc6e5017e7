#pragma once
// An object of the catch scene: it crosses the screen in one of three lanes
// at `speed` / 10 units per second (0 right, 180 left, 90 up, 270 down).
// Touched by the figure it stops, plays END and its hit sound (FADE_OUT) and
// ends once they are over; untouched it ends when it has left the screen. The
// scene controller removes ENDED copies. Objects placed in a scene are hidden
// templates that the scene controller copies. Main thread.

#include <cstdint>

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

class Template50RoadObject : public engine::Component {
 public:
  enum class GameState : int32_t { ACTIVE = 0, FADE_OUT = 1, DISABLED = 2, ENDED = 3 };
  static constexpr int LINE_COUNT = 3;

  GameState state = GameState::ACTIVE;
  // Authoring.
  int coinsValue = 0;
  int angle = 0;
  int speed = 0;
  bool correctObject = false;
  PlayObj::ApixSound hitSound;

  // Run-time state.
  int side = 1;
  bool horizontal = true;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  // Drawn size in pixels at 100 pixels per unit.
  engine::Vector2 size;
  engine::Ref<PlayObj> playObj;
  bool isRoadObjectData = true;
  engine::Ref<engine::SkeletonAnimation> skeAnimation;
  engine::Ref<ParticlePresetController> particlePresetController;
  engine::Ref<ScriptedAnimationController> animationController;

  void Start() override;
  void Update() override;

  // Screen position of a lane's centre in pixels across the direction of motion.
  float GetLinePos(int line) const;
  void SetStartPos(float linePos);
  void HitAction();
  Template50RoadObject* DuplicateRoadObject();

  const char* TypeName() const override { return "Template50RoadObject"; }

 private:
  void TakeComponents();
  void UpdatePosition();
};

}  // namespace game
