#pragma once
// The runner scene's figure: it stands on its floor (its height at the first
// frame) and jumps on a tap (the key "space" or a pointer release). With a
// floor it may jump twice before it lands again; without one every tap
// jumps. The fall only begins after the first tap and pulls harder the faster
// the figure already moves; the figure tilts with its vertical speed while
// above the floor. Touching a runner object pays its coins, plays its hit
// sound, makes it disappear and fires CORRECT or WRONG on the figure. The
// figure moves through its play object's position. Main thread.

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/objects/play_obj.h"

namespace game {

class Template26Player : public engine::Component {
 public:
  static constexpr int STAT_JUMP = 100;
  static constexpr int STAT_RUN = 101;
  static constexpr int STAT_FAILED = 102;
  static constexpr int STAT_ENABLED = 103;
  static constexpr int STAT_DISABLED = 104;

  // Authoring.
  float jumpSpeed = 0;
  PlayObj::ApixSound jumpSound;
  bool continuousControl = false;
  bool groundEnabled = false;
  bool enableRotation = false;
  float gravity = 0;

  // Run-time state.
  float minY = 0;
  engine::Ref<PlayObj> playObj;
  int state = 0;
  float initialGravity = 0;
  int jumpCount = 0;
  bool controlStarted = false;
  engine::Vector2 speed;
  engine::Vector2 pos;
  engine::Vector2 size;
  float maxSpeedY = 5;
  // The next tap does not jump (the tap on the continue button).
  bool skipJump = false;
  float playerAngle = 0;

  void Start() override;
  void Update() override;
  void OnCollisionEnter2D(const engine::Collision2D& c) override;

  void ResetPosition();
  void DisableMovement(bool disable);

  const char* TypeName() const override { return "Template26Player"; }

 private:
  void InputAndFall();
  void ApplyPosition();
  void SetAngle(float z);
};

}  // namespace game
