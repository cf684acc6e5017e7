/*
 * Ties a click on the PlayObj of the same object to a screen shake, set up once at Start.
 */
#include "demo_shake_button.h"

#include "engine/core/application.h"
#include "game/objects/play_obj.h"

namespace app {

void DemoShakeButton::Start() {
  game::PlayObj* button = GetComponent<game::PlayObj>();
  if (!button) {
    engine::Debug::LogWarning("DemoShakeButton: '" + gameObject()->name() + "' has no PlayObj");
    return;
  }
  // The handler holds its own reference instead of this component and resolves it at each click;
  // an empty one does nothing.
  engine::Ref<game::ParticleShakeScreen> target = shake;
  button->onClick = [target] {
    if (auto* s = target.get()) s->Play();
  };
}

void DemoShakeButton::Register(engine::ComponentRegistry& r) {
  r.Register<DemoShakeButton>("DemoShakeButton", engine::FieldTable<DemoShakeButton>().Field(
                                                     "shake", &DemoShakeButton::shake));
}

}  // namespace app
