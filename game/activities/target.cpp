/*
 * Hides the spot at start by giving its sprite zero alpha.
 */
#include "game/activities/target.h"

#include "engine/render/sprite_renderer.h"

namespace game {

void Target::Start() {
  if (auto* r = GetComponent<engine::SpriteRenderer>()) r->color = engine::Color(1, 1, 1, 0);
}

}  // namespace game
