/*
 * The collider added at start receives the press, which then hands over to SceneFlow directly.
 */
#include "game/objects/next_scene_button.h"

#include "engine/physics/circle_collider2d.h"
#include "game/common/scene_flow.h"

namespace game {

void NextSceneButton::Start() {
  gameObject()->AddComponent<engine::CircleCollider2D>();
}

void NextSceneButton::OnMouseDown() {
  SceneFlow::LoadNextScene();
}

}  // namespace game
