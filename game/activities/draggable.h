#pragma once
// A drag piece: it follows the pointer while held, snaps onto the nearest
// free Target showing the same sprite when released within 1 unit of it
// (paying `coinsValue` for every snap), and otherwise glides back home, or
// to the target it belongs to. All movement goes into the play object's base
// pose, except the glide home's turn, which is written to the transform.
//
// Pieces and targets are expected at the top level of the scene.

#include <optional>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace game {

class PlayObj;
class Target;

class Draggable : public engine::Component {
 public:
  static constexpr float MOVEMENT_SPEED = 8.5f;
  static constexpr float ROTATION_SPEED = 5;
  static constexpr float SCALLING_SPEED = 0.3f;

  // Authoring values.
  bool alwaysGoToCorrect = false;
  bool transformScaleAndRotationOnPickUp = false;
  bool unsnapableObject = false;
  bool snapWhileMovingOver = false;
  bool isDragged = false;  // set at the first snap, never cleared
  int coinsValue = 10;

  // Run-time state.
  bool followingMouse = false;
  bool canFollowMouse = true;
  bool goToCorrect = false;
  engine::Vector3 offset;
  engine::Vector3 startingPos;
  engine::Vector3 startingRot;
  engine::Vector3 startingScale{1, 1, 1};
  engine::Ref<engine::Transform> target;
  engine::Ref<PlayObj> playObj;

  // The position object of the nearest free matching target (the later one
  // on a tie), or null.
  engine::Transform* FindTarget() const;
  void SnappToTarget();
  bool Matches(const Target& t) const;

  void Start() override;
  void Update() override;
  void OnMouseDown() override;
  void OnMouseUp() override;
  const char* TypeName() const override { return "Draggable"; }

 private:
  engine::Vector3 Position() const;
  engine::Vector3 PointerWorldPoint() const;
  void StartTurnAndScale();
  engine::Routine TransformRotationAndScaleToTarget();
  std::optional<engine::RoutineId> turn_;
};

}  // namespace game
