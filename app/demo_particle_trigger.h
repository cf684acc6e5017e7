#pragma once
// Demo content: fires one event slot of a particle preset controller at the
// first frame and then every `interval` seconds, standing in for the play
// objects that fire events in the game's own scenes.

#include "engine/core/object.h"
#include "engine/scene/component_registry.h"
#include "game/particles/particle_preset_controller.h"

namespace app {

class DemoParticleTrigger : public engine::Component {
 public:
  engine::Ref<game::ParticlePresetController> presets;
  game::PlayObjEvent key = game::PlayObjEvent::START;
  float interval = 2;  // seconds; 0 or less fires once

  void Start() override;
  void Update() override;
  const char* TypeName() const override { return "DemoParticleTrigger"; }

  static void Register(engine::ComponentRegistry& registry);

 private:
  float wait_ = 0;
};

}  // namespace app
