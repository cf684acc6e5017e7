#pragma once
// Registers the play object, its sound record, the alignment names, the
// button, the fade overlay and the default-sound set for scene files.
//
// A play object in a scene file:
//   {"type": "PlayObj", "fields": {"clickSound": {"audioClip":
//   "resources/sounds/builderClick.wav"},
//                                  "sceneLink": "Map", "imgID": 3}}

#include <string>
#include <vector>

#include "engine/scene/component_registry.h"
#include "engine/scene/scene_template.h"

namespace game {

void RegisterGameObjectTypes(engine::ComponentRegistry& registry);

// The click messages of the scene's buttons: a message whose target object
// does not exist, or whose method no component of the target registers, is
// reported as "<file>: object '<path>' component '<type>': ...". Empty when
// all is well.
std::vector<std::string> CheckButtonMessages(const engine::SceneTemplate& scene);

}  // namespace game
