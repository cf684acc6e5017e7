/*
 * Moves the catch scene's main figure towards the held pointer and pays for the objects it
 * touches. Start measures the allowed range once and puts the figure in START_ANIMATION; Update
 * leaves that state when the animation is done, and from the next frame on calls Follow while the
 * pointer is held. Collisions are handled apart from this state.
 */
#include "game/activities/template50_player.h"

#include <algorithm>
#include <cstring>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/collision2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "game/activities/coin_system.h"
#include "game/activities/template50_road_object.h"
#include "game/animation/scripted_animation_controller.h"
#include "game/objects/play_obj.h"
#include "game/templates/template.h"

namespace game {

using engine::Vector2;
using engine::Vector3;

void Template50Player::Start() {
  playObj = GetComponent<PlayObj>();
  speed = {};
  CalculateBoundaries();
  state = GameState::START_ANIMATION;
  animationsController = GetComponent<ScriptedAnimationController>();
}

void Template50Player::CalculateBoundaries() {
  if (engine::Camera* cam = engine::Camera::main()) {
    const Vector3 lo = cam->ViewportToWorldPoint({0, 0, 0});
    const Vector3 right = cam->ViewportToWorldPoint({1, 0, 0});
    const Vector3 top = cam->ViewportToWorldPoint({0, 1, 0});
    minPosition = {lo.x, lo.y};
    maxPosition = {right.x, top.y};
  }
  size = {};
  if (auto* r = GetComponent<engine::SpriteRenderer>(); r && r->sprite) {
    const Vector3 s = r->sprite->bounds().size();
    const Vector3 scale = transform()->localScale();
    size = {s.x * scale.x, s.y * scale.y};
  }
  // The range is for the sprite's centre, so each side gives up half the sprite: a view from -5 to
  // 5 with a sprite 2 wide leaves -4 to 4.
  minPosition += size * 0.5f;
  maxPosition -= size * 0.5f;
}

void Template50Player::Update() {
  if (state == GameState::START_ANIMATION) {
    if (!mainPlayer) return;
    PlayObj* p = playObj.get();
    // Without a play object there is no animation to wait for, and the round starts at once.
    if (p && p->AnimationSlotCompletedPercentage(PlayObj::Event::START) < 100) return;
    state = GameState::ACTIVE;
    // The round belongs to the active catch template.
    if (Template* t = Template::activeInstance.get();
        t && std::strcmp(t->TypeName(), "Template50") == 0)
      t->state = Template::STAT_ENABLED;
    return;
  }
  if (engine::Input::GetMouseButton(0) && touchAndHoldControl && mainPlayer) Follow();
}

void Template50Player::Follow() {
  PlayObj* p = playObj.get();
  engine::Camera* cam = engine::Camera::main();
  if (!p || !cam) return;
  const Vector3 w = cam->ScreenToWorldPoint(engine::Input::mousePosition());
  const Vector3 cur = p->position();
  const Vector2 target{w.x, w.y};
  const Vector2 from{cur.x, cur.y};
  const Vector2 delta = target - from;
  const float step = engine::Time::deltaTime() * static_cast<float>(movementSpeed) * 6;
  const float dist = delta.magnitude();
  // Lands on the target when it is within one step, which prevents overshooting; otherwise it goes
  // part of the way. With speed 2 and a 0.02 s frame the step is 0.24, so a target 3 units off is
  // approached by 8 %.
  Vector2 next = dist <= step || dist == 0 ? target : from + delta * (step / dist);
  Vector2 d;
  if (ScriptedAnimationController* c = animationsController.get()) {
    const Vector3 off = c->frameData().position();
    d = {off.x, off.y};
  }
  // The animation shifts the picture by `d`, so the limits shift the other way: with a minimum of
  // -4 and an offset of 1 the position may go down to -5. The inner max covers a figure larger
  // than the view, where the upper limit would fall below the lower one and std::clamp would be
  // undefined.
  next.x =
      std::clamp(next.x, minPosition.x - d.x, std::max(minPosition.x - d.x, maxPosition.x - d.x));
  next.y =
      std::clamp(next.y, minPosition.y - d.y, std::max(minPosition.y - d.y, maxPosition.y - d.y));
  p->SetPosition({next.x, next.y, cur.z});
}

void Template50Player::OnCollisionEnter2D(const engine::Collision2D& c) {
  engine::SceneObject* other = c.gameObject();
  auto* obj = other ? other->GetComponent<Template50RoadObject>() : nullptr;
  // HitAction moves the object out of ACTIVE, so a second contact with it stops here and pays
  // nothing.
  if (!obj || obj->state != Template50RoadObject::GameState::ACTIVE) return;
  obj->HitAction();
  if (CoinSystem* coins = CoinSystem::Current()) {
    PlayObj* p = obj->playObj.get();
    coins->AddCoins(obj->coinsValue, p ? p->position() : obj->transform()->position());
  }
}

}  // namespace game
