#include "game/templates/template37.h"

#include "engine/core/application.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider2d.h"
#include "game/activities/template37_road_object.h"
#include "game/objects/play_obj.h"

namespace game {

void Template37::Start() {
  Template::Start();
  engine::SceneObject* next = engine::SceneObject::Find("btn_next");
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
  const float dt = engine::Time::deltaTime();
  gameTime -= dt;
  roadObjTime -= dt;
  if (roadObjTime <= 0 && !roadObjectsData.empty() && state == STAT_ENABLED && gameTime > 0) {
    roadObjTime += spawnInterval * (0.7f + 0.6f * engine::Random::value());
    InitRoadObject();
  }
  std::erase_if(roadObjects, [](const engine::Ref<Template37RoadObject>& r) {
    Template37RoadObject* o = r.get();
    if (!o) return true;
    if (!o->IsOutsideScreen() && !o->destroyed) return false;
    engine::Destroy(o->gameObject());
    return true;
  });
  if (roadObjects.empty() && gameTime <= 0) PlayEndAnimationsAndSounds();
}

void Template37::InitRoadObject() {
  const int n = static_cast<int>(roadObjectsData.size());
  Template37RoadObject* data = roadObjectsData[engine::Random::Range(0, n)].get();
  if (!data) return;
  Template37RoadObject* copy = data->DuplicateRoadObject();
  copy->gameObject()->SetActive(true);
  roadObjects.emplace_back(copy);
}

}  // namespace game
