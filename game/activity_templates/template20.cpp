/*
 * Polls the scene's pieces while the state is STAT_ENABLED, then either offers the next button or
 * plays the end. Start has to run first, as it fills the list and hides the button that Update
 * reads. Both are held as engine::Ref, so either may be gone by then.
 */
#include "game/activity_templates/template20.h"

#include "engine/core/application.h"
#include "engine/physics/box_collider2d.h"
#include "game/activities/draggable.h"

namespace game {

void Template20::Start() {
  Template::Start();
  draggables.clear();
  for (Draggable* d : engine::SceneObject::FindObjectsOfType<Draggable>())
    draggables.emplace_back(d);
  if (engine::SceneObject* next = engine::SceneObject::Find("btn_next")) {
    btnNext = next;
    next->SetActive(false);
  }
}

void Template20::Update() {
  Template::Update();
  if (state != STAT_ENABLED) return;
  // A piece destroyed since Start gives a null ref and no longer holds the scene open.
  for (const auto& ref : draggables)
    if (const Draggable* d = ref.get(); d && !d->isDragged) return;
  engine::SceneObject* next = btnNext.get();
  PlayObj* p = next ? next->GetComponent<PlayObj>() : nullptr;
  if (showNextButton && !p)
    engine::Debug::LogError("Template20: no \"btn_next\" play object to show; the scene ends now");
  if (!showNextButton || !p) {
    PlayEndAnimationsAndSounds();
    return;
  }
  next->SetActive(true);
  if (!next->GetComponent<engine::BoxCollider2D>()) next->AddComponent<engine::BoxCollider2D>();
  // The handler tests this Ref, so a click after the template is gone does nothing.
  const engine::Ref<Template20> self(this);
  p->onClick = [self] {
    if (self) self->OnNextButtonCLick();
  };
  // Leaving STAT_ENABLED makes later updates return early, so this setup is not repeated.
  state = STAT_WAITING_NEXT;
}

}  // namespace game
