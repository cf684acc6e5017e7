/*
 * Lists the layers once in Start and polls that list in each enabled frame, where a layer
 * destroyed in the meantime no longer holds the scene open.
 */
#include "game/activity_templates/template23.h"

#include "game/activities/erase_layer.h"

namespace game {

void Template23::Start() {
  Template::Start();
  layers.clear();
  for (EraseLayer* l : engine::SceneObject::FindObjectsOfType<EraseLayer>()) layers.emplace_back(l);
}

void Template23::Update() {
  Template::Update();
  if (state != STAT_ENABLED) return;
  for (const auto& ref : layers)
    if (const EraseLayer* l = ref.get(); l && !l->isDone) return;
  PlayEndAnimationsAndSounds();
}

}  // namespace game
