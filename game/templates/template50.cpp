#include "game/templates/template50.h"

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_manager.h"
#include "game/activities/template50_road_object.h"
#include "game/objects/play_obj.h"

namespace game {

void Template50::Start() {
  Template::Start();
  roadObjects.clear();
  state = STAT_PLAYING_START_ANIMATION;
  livesLeft = 0;
  doNotDieTime = 0;
}

void Template50::Update() {
  Template::Update();
  if (state == STAT_ENABLED) UpdateGameplay();
}

void Template50::UpdateGameplay() {
  const float dt = engine::Time::deltaTime();
  gameTime -= dt;
  roadObjTime -= dt;
  if (roadObjTime <= 0 && !roadObjectsData.empty() && state == STAT_ENABLED && gameTime > 0) {
    roadObjTime += spawnInterval * (0.7f + 0.6f * engine::Random::value());
    InitRoadObject();
  }
  std::erase_if(roadObjects, [](const engine::Ref<Template50RoadObject>& r) {
    Template50RoadObject* o = r.get();
    if (!o) return true;
    if (o->state != Template50RoadObject::GameState::ENDED) return false;
    engine::Destroy(o->gameObject());
    return true;
  });
  if (gameTime <= 0) PlayEndAnimationsAndSounds();
}

void Template50::InitRoadObject() {
  const int n = static_cast<int>(roadObjectsData.size());
  Template50RoadObject* data = roadObjectsData[engine::Random::Range(0, n)].get();
  if (!data) return;
  Template50RoadObject* copy = data->DuplicateRoadObject();
  copy->gameObject()->SetActive(true);
  roadObjects.emplace_back(copy);
}

void Template50::AddLives() {
  if (livesLeft >= static_cast<int>(lives.size())) return;
  if (PlayObj* icon = lives[static_cast<size_t>(livesLeft)].get())
    icon->TriggerEvent(PlayObj::Event::START);
  if (auto* r = GetComponent<engine::SpriteRenderer>()) r->color = engine::Color(1, 1, 1, 1);
  ++livesLeft;
}

void Template50::DecrementLives() {
  if (livesLeft <= 0 || doNotDieTime > 0) return;
  --livesLeft;
  PlayObj* icon = static_cast<size_t>(livesLeft) < lives.size()
                      ? lives[static_cast<size_t>(livesLeft)].get()
                      : nullptr;
  if (icon) icon->TriggerEvent(PlayObj::Event::END);
  if (icon && icon->SoundAndAnimationsEnded())
    if (auto* r = GetComponent<engine::SpriteRenderer>()) r->color = engine::Color(1, 1, 1, 0);
  if (livesLeft == 0)
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name());
}

}  // namespace game
