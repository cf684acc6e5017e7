/*
 * Awake instantiates the prefab only while DebugConsole::instance is null, so a scene loaded
 * beside a surviving console adds no second one.
 */
#include "kit/console/debug_console_spawner.h"

#include "engine/scene/instantiate.h"
#include "engine/scene/scene_manager.h"
#include "kit/console/debug_console.h"

namespace WimoWORKS {

void DebugConsoleSpawner::Awake() {
  if (DebugConsole::instance || !prefab) return;
  engine::SceneObject* root = engine::Instantiate(*prefab);
  if (root && dont_destroy_on_load) engine::DontDestroyOnLoad(root);
}

}  // namespace WimoWORKS
