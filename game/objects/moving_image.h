#pragma once
// A strip of one image that drifts across the screen and wraps around (clouds,
// waves): at the first frame the object moves into a container of its own
// pose, and copies of its sprite are laid edge to edge until the strip is
// long enough; each frame the container moves `speed` / 10 (integer
// division) units per second in the direction of `angle` (0 right, 90 up,
// 180 left, 270 down), and an image that has left the screen at the back
// jumps to the front end of the strip. A mirrored strip (negative scale)
// tiles and wraps like any other. Main thread.

#include <vector>

#include "engine/core/object.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class MovingImage : public engine::Component {
 public:
  // Authoring.
  int angle = 0;
  int speed = 0;
  // Run-time state.
  int side = 1;
  bool horizontal = true;
  engine::Ref<engine::SceneObject> cont;
  // Units along the axis the container is shifted by at start (times side).
  int offset = 2;
  std::vector<engine::Ref<engine::SpriteRenderer>> images;

  void Start() override;
  void Update() override;
  const char* TypeName() const override { return "MovingImage"; }

 private:
  // The container's scale along the axis of motion, without its sign.
  float AxisScale() const;
  bool ready_ = false;
};

}  // namespace game
