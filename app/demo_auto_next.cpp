/*
 * Adds up frame time until the wait is over and the active template is enabled, then clicks next
 * once.
 */
#include "demo_auto_next.h"

#include "engine/core/application.h"
#include "engine/core/time.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "game/templates/template.h"

namespace app {

void DemoAutoNext::Update() {
  if (pressed_) return;
  elapsed_ += engine::Time::deltaTime();
  game::Template* t = game::Template::activeInstance.get();
  // Time keeps counting while the template is not enabled, so the press may come later than
  // seconds.
  if (elapsed_ < seconds || !t || t->state != game::Template::STAT_ENABLED) return;
  pressed_ = true;
  engine::Debug::Log("DemoAutoNext: next pressed in '" +
                     engine::SceneManager::GetActiveScene().name() + "'");
  t->OnNextButtonCLick();
}

}  // namespace app
