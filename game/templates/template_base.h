#pragma once
// The authoring settings every scene template carries: the scene's id, the
// scene that follows it, whether leaving fades to black, and its music.

#include <memory>
#include <string>

#include "engine/core/object.h"

namespace engine {
class AudioClip;
}

namespace game {

class TemplateBase : public engine::Component {
 public:
  // Names per-scene saved data ("change_frame_scene_id_" + id, tool and item lists).
  std::string sceneID;
  // The scene that follows; empty means back to the last map scene.
  std::string nextScene;
  // Leaving fades to black and may show an ad between scenes.
  bool transition = true;
  std::shared_ptr<engine::AudioClip> soundtrack;
  // Played once when the scene has faded in.
  std::shared_ptr<engine::AudioClip> introSound;

  // First-frame and per-frame hooks; they do nothing here.
  void Start() override {}
  void Update() override {}
  const char* TypeName() const override { return "TemplateBase"; }
};

}  // namespace game
