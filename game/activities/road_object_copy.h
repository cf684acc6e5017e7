#pragma once
// The copy procedure the arcade road objects share: a template object, held
// hidden in the scene, is copied into a live object that looks and sounds
// like it. The kinds differ only in the road-object component they add and
// the settings they copy over; what this builds is the same for all.
//
// On the copy, in this order: the template's sprite (same sprite) or skeleton
// (same data, built, looping, on the template's current clip), a polygon
// collider, a fresh animation controller whose animations are new ones of
// each template slot's kind sharing that slot's settings object, a play object
// with the template's six sound records, and a particle preset controller
// sharing the template's particle slots together with a copy of the
// template's first child. Main thread.

#include <string>

#include "engine/core/object.h"

namespace engine {
class SkeletonAnimation;
class SpriteRenderer;
}  // namespace engine

namespace game {

class ParticlePresetController;
class PlayObj;
class ScriptedAnimationController;

// The parts of a template that a copy is built from.
struct RoadObjectParts {
  engine::SpriteRenderer* sprite = nullptr;
  engine::SkeletonAnimation* skeleton = nullptr;
  ScriptedAnimationController* animations = nullptr;
  ParticlePresetController* particles = nullptr;
  PlayObj* playObj = nullptr;

  // The object's own components.
  static RoadObjectParts Of(const engine::SceneObject* object);
};

class RoadObjectCopy {
 public:
  // A new root object at the template's world position, rotation and local
  // scale, named after it.
  static engine::SceneObject* CreateObject(const engine::SceneObject* original);
  // Sprite or skeleton of the template; false when it has neither.
  static bool CopyLook(const RoadObjectParts& from, engine::SceneObject* copy);
  // Collider, animation slots, play object, particle slots and child copy.
  static void CopyParts(const RoadObjectParts& from, const engine::SceneObject* original,
                        engine::SceneObject* copy);
  // The full kind name of an animation keyword.
  static std::string KindName(const std::string& keyword);
};

}  // namespace game
