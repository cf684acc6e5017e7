#include "game/flow/game_manager.h"

#include "game/templates/template.h"

namespace game {

void GameManager::TryLoadSceneViaTemplate(const std::string& scene) {
  if (!hasInstance) return;
  Template* t = Template::activeInstance.get();
  if (!t) return;
  t->goToScene = scene;
  t->PlayEndAnimationsAndSounds();
}

}  // namespace game
