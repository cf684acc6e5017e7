#pragma once
// Demo content: presses the scene's next button by itself after a while of
// play, so the headless demo walks from scene to scene.

#include "engine/core/object.h"

namespace app {

class DemoAutoNext : public engine::Component {
 public:
  // Seconds of play (scaled time, from the first frame) before the press.
  float seconds = 2;

  void Update() override;
  const char* TypeName() const override { return "DemoAutoNext"; }

 private:
  float elapsed_ = 0;
  bool pressed_ = false;
};

}  // namespace app
