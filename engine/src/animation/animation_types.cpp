/*
 * Makes the two animation components and their asset files known to the engine: the field tables
 * name what can be set on Animator and SkeletonAnimation, and the loaders turn a ".controller" or
 * ".skeleton" file into the asset that those components play.
 */
#include "engine/animation/animation_types.h"

#include "engine/animation/animator.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/resources.h"

namespace engine {

void RegisterAnimationTypes(ComponentRegistry& r) {
  r.Register<Animator>("Animator", FieldTable<Animator>()
                                       .Field("controller", &Animator::controller)
                                       .Field("speed", &Animator::speed));
  r.Register<SkeletonAnimation>("SkeletonAnimation",
                                FieldTable<SkeletonAnimation>()
                                    .Field("skeleton_data", &SkeletonAnimation::skeleton_data)
                                    .Field("animation_name", &SkeletonAnimation::animation_name)
                                    .Field("loop", &SkeletonAnimation::loop)
                                    .Field("time_scale", &SkeletonAnimation::time_scale));
  // The return type is spelled out because FromJson yields a pointer to the derived asset, while
  // the loader hands back the base one; null passes through with the reason in `error`.
  Resources::RegisterLoader(
      ".controller", [](const AssetSource& src, std::string* error) -> std::shared_ptr<Asset> {
        return AnimatorController::FromJson(src.bytes, src.path, error);
      });
  Resources::RegisterLoader(
      ".skeleton", [](const AssetSource& src, std::string* error) -> std::shared_ptr<Asset> {
        return SkeletonData::FromJson(src.bytes, src.path, error);
      });
}

}  // namespace engine
