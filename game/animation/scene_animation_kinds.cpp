/*
 * Ties nine keywords to functions that construct the matching animation kinds. Each registration
 * passes ScriptedAnimationKinds a pointer to one instantiation of Make, so no animation is
 * constructed until such a function is called. Repeated calls pass the same keywords and the same
 * functions.
 */
#include "game/animation/scene_animation_kinds.h"

#include "game/animation/animation_change_frame.h"
#include "game/animation/animation_fill.h"
#include "game/animation/animation_hide.h"
#include "game/animation/animation_interact_eyes.h"
#include "game/animation/animation_random_fly.h"
#include "game/animation/animation_random_frame.h"
#include "game/animation/animation_slide_masked.h"
#include "game/animation/animation_swing_around.h"
#include "game/animation/animation_swing_around_axis.h"
#include "game/animation/scripted_animation_kinds.h"

namespace game {
namespace {

// Returning the base pointer gives each instantiation the same signature, so they can share one
// function pointer type. T must derive from ScriptedAnimation and be default constructible.
template <typename T>
std::unique_ptr<ScriptedAnimation> Make() {
  return std::make_unique<T>();
}

}  // namespace

void RegisterSceneAnimationKinds() {
  ScriptedAnimationKinds::SetFactory("change_frame", &Make<Animation_change_frame>);
  ScriptedAnimationKinds::SetFactory("random_frame", &Make<Animation_random_frame>);
  ScriptedAnimationKinds::SetFactory("fill", &Make<Animation_fill>);
  ScriptedAnimationKinds::SetFactory("hide", &Make<Animation_hide>);
  ScriptedAnimationKinds::SetFactory("interact_eyes", &Make<Animation_interact_eyes>);
  ScriptedAnimationKinds::SetFactory("random_fly", &Make<Animation_random_fly>);
  ScriptedAnimationKinds::SetFactory("slide_masked", &Make<Animation_slide_masked>);
  ScriptedAnimationKinds::SetFactory("swing_around", &Make<Animation_swing_around>);
  ScriptedAnimationKinds::SetFactory("swing_around_axis", &Make<Animation_swing_around_axis>);
}

}  // namespace game
