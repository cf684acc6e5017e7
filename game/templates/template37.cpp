/*
 * Runs a timed round of spawned objects. Start prepares the next button and clears the spawn timer
 * and list; Update then lets road::Step work on them each enabled frame until the round is over.
 */
#include "game/templates/template37.h"

#include "engine/core/application.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider2d.h"
#include "game/activities/template37_road_object.h"
#include "game/objects/play_obj.h"
#include "game/templates/road_objects.h"

namespace game {

void Template37::Start() {
  Template::Start();
  engine::SceneObject* next = engine::SceneObject::Find("btn_next");
  // Either a missing object or a missing PlayObj leaves btnNext empty, which is logged below while
  // the round still runs.
  btnNext = next ? next->GetComponent<PlayObj>() : nullptr;
  if (PlayObj* b = btnNext.get()) {
    if (showNextButton) {
      b->gameObject()->AddComponent<engine::BoxCollider2D>();
      const engine::Ref<Template37> self(this);
      b->onClick = [self] {
        if (self) self->OnNextButtonCLick();
      };
    }
    b->gameObject()->SetActive(false);
  } else {
    engine::Debug::LogError("Template37: the scene has no \"btn_next\" play object");
  }
  roadObjTime = 0;
  roadObjects.clear();
}

void Template37::Update() {
  Template::Update();
  if (state == STAT_ENABLED) UpdateGameplay();
}

void Template37::UpdateGameplay() {
  // The last argument tells road::Step which copies are finished: those off screen or flagged
  // destroyed.
  road::Step(engine::Time::deltaTime(), state == STAT_ENABLED, spawnInterval, gameTime, roadObjTime,
             roadObjectsData, roadObjects,
             [](Template37RoadObject& o) { return o.IsOutsideScreen() || o.destroyed; });
  // An empty list alone may just be a gap between two spawns, so the time must be up as well.
  if (roadObjects.empty() && gameTime <= 0) PlayEndAnimationsAndSounds();
}

}  // namespace game
