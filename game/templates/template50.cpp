/*
 * Drives a timed round: Start resets it, and Update runs the gameplay step only while the
 * inherited state is STAT_ENABLED, so road::Step is not called in other states. The step works on
 * the lists of this template, and its callback tells which objects have ended. Lives are kept as a
 * count that is also the index of the next icon to show.
 */
#include "game/templates/template50.h"

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_manager.h"
#include "game/activities/template50_road_object.h"
#include "game/objects/play_obj.h"
#include "game/templates/road_objects.h"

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
  road::Step(engine::Time::deltaTime(), state == STAT_ENABLED, spawnInterval, gameTime, roadObjTime,
             roadObjectsData, roadObjects, [](Template50RoadObject& o) {
               return o.state == Template50RoadObject::GameState::ENDED;
             });
  if (gameTime <= 0) PlayEndAnimationsAndSounds();
}

// With 2 lives, lives[2] is shown and the count becomes 3; once the count equals lives.size() the
// call does nothing.
void Template50::AddLives() {
  if (livesLeft >= static_cast<int>(lives.size())) return;
  if (PlayObj* icon = lives[static_cast<size_t>(livesLeft)].get())
    icon->TriggerEvent(PlayObj::Event::START);
  if (auto* r = GetComponent<engine::SpriteRenderer>()) r->color = engine::Color(1, 1, 1, 1);
  ++livesLeft;
}

void Template50::DecrementLives() {
  if (livesLeft <= 0 || doNotDieTime > 0) return;
  // Lowered before the lookup: from 3 lives the count becomes 2, and lives[2], the last icon
  // AddLives showed, plays its end.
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
