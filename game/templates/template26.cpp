#include "game/templates/template26.h"

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "game/activities/template26_player.h"
#include "game/activities/template26_road_object.h"
#include "game/objects/moving_image.h"
#include "game/objects/play_obj.h"

namespace game {

void Template26::Update() {
  Template::Update();
  if (state == STAT_ENABLED) UpdateGameplay();
}

void Template26::UpdateGameplay() {
  const float dt = engine::Time::deltaTime();
  gameTime -= dt;
  roadObjTime -= dt;
  if (roadObjTime <= 0 && !roadObjectsData.empty() && state == STAT_ENABLED && gameTime > 0) {
    roadObjTime += addInterval * (0.7f + 0.6f * engine::Random::value());
    InitRoadObject();
  }
  std::erase_if(roadObjects, [](const engine::Ref<Template26RoadObject>& r) {
    Template26RoadObject* o = r.get();
    if (!o) return true;
    if (o->state != Template26RoadObject::STAT_DELETED) return false;
    engine::Destroy(o->gameObject());
    return true;
  });
  if (roadObjects.empty() && gameTime <= 0) {
    PlayEndAnimationsAndSounds();
    DisablePlayerMovement(true);
  }
}

void Template26::InitRoadObject() {
  const int n = static_cast<int>(roadObjectsData.size());
  Template26RoadObject* data = roadObjectsData[engine::Random::Range(0, n)].get();
  if (!data) return;
  Template26RoadObject* copy = data->DuplicateRoadObject();
  copy->gameObject()->SetActive(true);
  roadObjects.emplace_back(copy);
}

void Template26::OnPauseButtonClick() {
  Template::OnPauseButtonClick();
  for (const auto& r : roadObjects)
    if (Template26RoadObject* o = r.get()) {
      o->paused = true;
      if (PlayObj* p = o->playObj.get()) p->SetEnabled(false);
    }
  if (!movingImagesFound) {
    for (MovingImage* m : engine::SceneObject::FindObjectsOfType<MovingImage>())
      movingImages.emplace_back(m);
    movingImagesFound = true;
  }
  for (const auto& m : movingImages)
    if (m) m->SetEnabled(false);
  for (PlayObj* p : engine::SceneObject::FindObjectsOfType<PlayObj>()) p->SetEnabled(false);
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
  if (!player) player = engine::SceneObject::FindObjectOfType<Template26Player>();
  if (Template26Player* p = player.get()) p->DisableMovement(disable);
}

}  // namespace game
