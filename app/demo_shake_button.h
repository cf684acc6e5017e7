#pragma once
// Demo content: a tap on this object's play object starts the scene's
// screen shake, standing in for the scene events that start it in the game.

#include "engine/core/object.h"
#include "engine/scene/component_registry.h"
#include "game/particles/particle_shake_screen.h"

namespace app {

class DemoShakeButton : public engine::Component {
 public:
  engine::Ref<game::ParticleShakeScreen> shake;

  void Start() override;
  const char* TypeName() const override { return "DemoShakeButton"; }

  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace app
