#pragma once
// A demo toy for the title scene: tapped, it logs and plays its sound;
// dragged, it follows the pointer through the main camera and logs where it
// was dropped. Needs a collider on its object to be hit.

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"

namespace app {

class TapDragDemo : public engine::Component {
 public:
  std::shared_ptr<engine::AudioClip> tap_sound;

  void OnMouseDown() override;
  void OnMouseDrag() override;
  void OnMouseUp() override;
  void OnMouseUpAsButton() override;
  const char* TypeName() const override { return "TapDragDemo"; }

 private:
  bool dragged_ = false;
};

}  // namespace app
