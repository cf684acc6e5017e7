/*
 * Runs a timed round and freezes or resumes everything that moves in it. While the state is
 * enabled, Update passes the timers and both object lists to road::Step, then checks whether the
 * round is over. The pause, continue and home handlers call the base version first and then switch
 * the individual movers, because time itself keeps running.
 */
#include "game/templates/template26.h"

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "game/activities/template26_player.h"
#include "game/activities/template26_road_object.h"
#include "game/objects/moving_image.h"
#include "game/objects/play_obj.h"
#include "game/templates/road_objects.h"

namespace game {

void Template26::Update() {
  Template::Update();
  if (state == STAT_ENABLED) UpdateGameplay();
}

void Template26::UpdateGameplay() {
  road::Step(engine::Time::deltaTime(), state == STAT_ENABLED, addInterval, gameTime, roadObjTime,
             roadObjectsData, roadObjects,
             [](Template26RoadObject& o) { return o.state == Template26RoadObject::STAT_DELETED; });
  // Both tests are needed: the list can be empty between two copies, and copies can still be
  // crossing when the time is up.
  if (roadObjects.empty() && gameTime <= 0) {
    PlayEndAnimationsAndSounds();
    DisablePlayerMovement(true);
  }
}

void Template26::OnPauseButtonClick() {
  Template::OnPauseButtonClick();
  for (const auto& r : roadObjects)
    if (Template26RoadObject* o = r.get()) {
      o->paused = true;
      if (PlayObj* p = o->playObj.get()) p->SetEnabled(false);
    }
  // The strips are searched for on the first pause and kept; later pauses and resumes reuse the
  // list and skip entries that are gone.
  if (!movingImagesFound) {
    for (MovingImage* m : engine::SceneObject::FindObjectsOfType<MovingImage>())
      movingImages.emplace_back(m);
    movingImagesFound = true;
  }
  for (const auto& m : movingImages)
    if (m) m->SetEnabled(false);
  for (PlayObj* p : engine::SceneObject::FindObjectsOfType<PlayObj>()) p->SetEnabled(false);
  // Has to follow the loop above, which also disabled this button; otherwise the pause could not
  // be left.
  if (PlayObj* c = btnContinue.get()) c->SetEnabled(true);
  DisablePlayerMovement(true);
}

void Template26::OnContinueButtonClick() {
  Template::OnContinueButtonClick();
  for (const auto& r : roadObjects)
    if (Template26RoadObject* o = r.get()) {
      o->paused = false;
      if (PlayObj* p = o->playObj.get()) p->SetEnabled(true);
    }
  DisablePlayerMovement(false);
  for (PlayObj* p : engine::SceneObject::FindObjectsOfType<PlayObj>(true)) p->SetEnabled(true);
  for (const auto& m : movingImages)
    if (m) m->SetEnabled(true);
}

void Template26::OnHomeButtonClick() {
  Template::OnHomeButtonClick();
  DisablePlayerMovement(true);
}

void Template26::DisablePlayerMovement(bool disable) {
  // Looked up on first use and then kept; without a player the call does nothing.
  if (!player) player = engine::SceneObject::FindObjectOfType<Template26Player>();
  if (Template26Player* p = player.get()) p->DisableMovement(disable);
}

}  // namespace game
