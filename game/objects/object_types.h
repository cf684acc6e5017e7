#pragma once
// Registers the play object, its sound record, the alignment names, the
// button, the fade overlay and the default-sound set for scene files.
//
// A play object in a scene file:
//   {"type": "PlayObj", "fields": {"clickSound": {"audioClip":
//   "resources/sounds/builderClick.wav"},
//                                  "sceneLink": "Map", "imgID": 3}}

#include "engine/scene/component_registry.h"

namespace game {

void RegisterGameObjectTypes(engine::ComponentRegistry& registry);

}  // namespace game
