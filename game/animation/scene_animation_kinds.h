#pragma once
// Supplies ScriptedAnimationKinds with the makers of the nine kinds that use
// the scene. Safe to call more than once.

namespace game {

void RegisterSceneAnimationKinds();

}  // namespace game
