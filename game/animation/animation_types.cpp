/*
 * Connects the animation classes to the scene format through named field tables. A stored
 * animation is a plain record, while a live one is an object of the class its keyword selects, so
 * ReadBack and Make translate between the two. The slot exposes that pair as the property
 * m_animation, and the controller holds the slots. The scene animation kinds are registered here
 * as well.
 */
#include "game/animation/animation_types.h"

#include "engine/core/application.h"
#include "game/animation/animation_settings.h"
#include "game/animation/hidden_behaviours.h"
#include "game/animation/masked_object.h"
#include "game/animation/scene_animation_kinds.h"
#include "game/animation/scripted_animation_controller.h"
#include "game/animation/scripted_animation_kinds.h"
#include "game/animation/scripted_animation_slot.h"
#include "game/common/play_obj_event_names.h"

namespace game {
namespace {

// What a scene file holds of one animation: its settings and authored flag.
struct AuthoredAnimation {
  // Held by value, so a record shares nothing with the live animation's settings.
  AnimationSettings m_settings;
  bool lock_active = false;
};

AuthoredAnimation ReadBack(const ScriptedAnimationSlot& slot) {
  AuthoredAnimation a;
  // An empty slot, or an animation without settings, yields default settings rather than failing.
  if (slot.m_animation) {
    if (slot.m_animation->settings()) a.m_settings = *slot.m_animation->settings();
    a.lock_active = slot.m_animation->lock_active;
  }
  return a;
}

void Make(ScriptedAnimationSlot& slot, AuthoredAnimation a) {
  std::shared_ptr<ScriptedAnimation> made =
      ScriptedAnimationKinds::CreateByKeyword(a.m_settings.m_keyword);
  // An unknown keyword clears the slot, so an earlier animation does not stay behind under the new
  // data.
  if (!made) {
    engine::Debug::LogError("ScriptedAnimationSlot: no animation kind '" +
                            ScriptedAnimationKinds::KindName(a.m_settings.m_keyword) + "'");
    slot.m_animation.reset();
    return;
  }
  // Each call creates its own settings object, so slots filled this way do not share one. The move
  // must stay after the last use of the keyword.
  made->SetSettings(std::make_shared<AnimationSettings>(std::move(a.m_settings)));
  made->lock_active = a.lock_active;
  slot.m_animation = std::move(made);
}

}  // namespace

void RegisterGameAnimationTypes(engine::ComponentRegistry& r) {
  RegisterSceneAnimationKinds();
  RegisterPlayObjEventNames(r);
  // The strings are the names used in scene files, so renaming one breaks the scenes that store
  // it. Access through member pointers bypasses the setters, so setting a field this way does not
  // raise modified.
  r.RegisterRecord<AnimationSettings>(
      "AnimationSettings", engine::FieldTable<AnimationSettings>()
                               .Field("slot", &AnimationSettings::slot)
                               .Field("m_keyword", &AnimationSettings::m_keyword)
                               .Field("m_preset", &AnimationSettings::m_preset)
                               .Field("m_speed", &AnimationSettings::m_speed)
                               .Field("m_amount", &AnimationSettings::m_amount)
                               .Field("m_repeat", &AnimationSettings::m_repeat)
                               .Field("m_timeout", &AnimationSettings::m_timeout)
                               .Field("m_random_timeout", &AnimationSettings::m_random_timeout)
                               .Field("m_start_timeout", &AnimationSettings::m_start_timeout)
                               .Field("m_invert", &AnimationSettings::m_invert)
                               .Field("m_bounce", &AnimationSettings::m_bounce)
                               .Field("m_scale", &AnimationSettings::m_scale)
                               .Field("m_anchor", &AnimationSettings::m_anchor)
                               .Field("m_direction", &AnimationSettings::m_direction)
                               .Field("modified", &AnimationSettings::modified));
  r.RegisterRecord<AuthoredAnimation>("ScriptedAnimation",
                                      engine::FieldTable<AuthoredAnimation>()
                                          .Field("m_settings", &AuthoredAnimation::m_settings)
                                          .Field("lock_active", &AuthoredAnimation::lock_active));
  // Reading this property copies the animation out through ReadBack; writing it builds a new
  // animation through Make instead of changing the old one.
  r.RegisterRecord<ScriptedAnimationSlot>(
      "ScriptedAnimationSlot", engine::FieldTable<ScriptedAnimationSlot>()
                                   .Field("m_key", &ScriptedAnimationSlot::m_key)
                                   .Property<AuthoredAnimation>("m_animation", &ReadBack, &Make));
  r.Register<ScriptedAnimationController>(
      "ScriptedAnimationController",
      engine::FieldTable<ScriptedAnimationController>().Field(
          "m_animationsSlots", &ScriptedAnimationController::m_animationsSlots));
  r.Register<MaskedObject>("MaskedObject",
                           engine::FieldTable<MaskedObject>()
                               .Field("m_inverted", &MaskedObject::m_inverted)
                               .Field("detachCreatedMask", &MaskedObject::detachCreatedMask)
                               .Field("m_maskRenderer", &MaskedObject::m_maskRenderer)
                               .Field("m_mainRenderer", &MaskedObject::m_mainRenderer));
  // The empty table gives this component no fields to store.
  r.Register<HiddenBehaviours>("HiddenBehaviours", engine::FieldTable<HiddenBehaviours>());
}

}  // namespace game
