#pragma once

namespace engine {

class ComponentRegistry;

// Registers Animator and SkeletonAnimation for scene files, and the Resources
// loaders of ".controller" (AnimatorController) and ".skeleton" (SkeletonData)
// JSON files.
void RegisterAnimationTypes(ComponentRegistry& r);

}  // namespace engine
