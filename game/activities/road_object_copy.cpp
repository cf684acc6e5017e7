/*
 * Builds a live object from a template in separate steps that the caller puts together.
 * RoadObjectParts::Of collects the template's components once, CreateObject makes the bare object,
 * and CopyLook and CopyParts then add components to it from those collected pointers. Sprites,
 * skeleton data, animation settings and particle slots are handed over as they are, while the
 * components and animation objects are made anew. A part the template lacks is mostly skipped, but
 * the collider and the play object are added regardless.
 */
#include "game/activities/road_object_copy.h"

#include <memory>

#include "engine/animation/skeleton_animation.h"
#include "engine/core/application.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/instantiate.h"
#include "game/animation/scripted_animation_controller.h"
#include "game/animation/scripted_animation_kinds.h"
#include "game/objects/play_obj.h"
#include "game/particles/particle_preset_controller.h"

namespace game {

// A null object gives a set of null pointers; so does a component the object lacks, and the copy
// steps test them before use.
RoadObjectParts RoadObjectParts::Of(const engine::SceneObject* object) {
  RoadObjectParts p;
  if (!object) return p;
  p.sprite = object->GetComponent<engine::SpriteRenderer>();
  p.skeleton = object->GetComponent<engine::SkeletonAnimation>();
  p.animations = object->GetComponent<ScriptedAnimationController>();
  p.particles = object->GetComponent<ParticlePresetController>();
  p.playObj = object->GetComponent<PlayObj>();
  return p;
}

// `original` must not be null; it is read without a check.
engine::SceneObject* RoadObjectCopy::CreateObject(const engine::SceneObject* original) {
  engine::SceneObject* copy = engine::SceneObject::Create(original->name());
  engine::Transform* from = original->transform();
  engine::Transform* to = copy->transform();
  to->SetPosition(from->position());
  to->SetRotation(from->rotation());
  to->SetLocalScale(from->localScale());
  return copy;
}

std::string RoadObjectCopy::KindName(const std::string& keyword) {
  return ScriptedAnimationKinds::KindName(keyword);
}

// The sprite is tried first, so a template with both a sprite and a skeleton is copied as a
// sprite.
bool RoadObjectCopy::CopyLook(const RoadObjectParts& from, engine::SceneObject* copy) {
  if (from.sprite) {
    auto* r = copy->AddComponent<engine::SpriteRenderer>();
    r->sprite = from.sprite->sprite;
    r->sortingLayerID = from.sprite->sortingLayerID;
    r->sortingOrder = from.sprite->sortingOrder;
    return true;
  }
  if (from.skeleton) {
    auto* s = copy->AddComponent<engine::SkeletonAnimation>();
    s->skeleton_data = from.skeleton->skeleton_data;
    if (s->skeleton_data) {
      // The data has to be assigned before the skeleton is built from it, and the clip is chosen
      // after that. Without data the component stays unbuilt, yet the result is still true.
      s->Initialize(true);
      s->loop = true;
      const std::string clip = from.skeleton->AnimationName();
      if (!clip.empty()) s->SetAnimationName(clip);
    }
    return true;
  }
  return false;
}

void RoadObjectCopy::CopyParts(const RoadObjectParts& from, const engine::SceneObject* original,
                               engine::SceneObject* copy) {
  copy->AddComponent<engine::PolygonCollider2D>();

  if (from.animations) {
    auto* c = copy->AddComponent<ScriptedAnimationController>();
    for (const ScriptedAnimationSlot& slot : from.animations->animationsSlots()) {
      const std::shared_ptr<ScriptedAnimation>& a = slot.animation();
      // Slots without an animation or settings are passed over, since the keyword that selects the
      // kind is read from the settings.
      if (!a || !a->settings()) continue;
      std::shared_ptr<ScriptedAnimation> made =
          ScriptedAnimationKinds::Create(KindName(a->settings()->keyword()));
      if (!made) {
        std::string m = "Road object copy: no animation kind for keyword \"";
        m += a->settings()->keyword();
        m += '"';
        engine::Debug::LogWarning(m);
        // An unknown keyword costs that one animation; the remaining slots are still copied.
        continue;
      }
      made->SetSettings(a->settings());
      c->SetAnimation(std::move(made));
    }
  }

  // Added even when the template has no play object; its sound records then keep their defaults.
  auto* p = copy->AddComponent<PlayObj>();
  if (from.playObj) {
    p->startSound = from.playObj->startSound;
    p->idleSound = from.playObj->idleSound;
    p->clickSound = from.playObj->clickSound;
    p->touchStartSound = from.playObj->touchStartSound;
    p->touchEndSound = from.playObj->touchEndSound;
    p->endSound = from.playObj->endSound;
  }

  if (from.particles) {
    auto* pc = copy->AddComponent<ParticlePresetController>();
    if (auto* slots = from.particles->GetSlotsList())
      for (const auto& slot : *slots) pc->AddSlot(slot);
    engine::Transform* t = original->transform();
    if (t->childCount() > 0) {
      engine::Transform* child = t->GetChild(0);
      engine::SceneObject* made = engine::Instantiate(child->gameObject(), copy->transform());
      if (made) {
        // Name, local position and active flag are taken from the child again, so the new object
        // matches it under its new parent whatever the instantiation gave it.
        made->SetName(child->gameObject()->name());
        made->transform()->SetLocalPosition(child->localPosition());
        made->SetActive(child->gameObject()->activeSelf());
      }
    } else {
      std::string m = "Road object copy: \"";
      m += original->name();
      m += "\" has particle presets but no child to copy";
      engine::Debug::LogWarning(m);
    }
  }
}

}  // namespace game
