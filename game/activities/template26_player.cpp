/*
 * Moves the figure by a speed that is integrated by hand. In an enabled frame InputAndFall turns
 * taps and gravity into `speed`; ApplyPosition then limits it, adds it to `pos`, lands the figure
 * on `minY` and writes the result out. `pos` is the authority, so an x or y set on the play object
 * elsewhere is overwritten at the next enabled frame.
 */
#include "game/activities/template26_player.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/activities/coin_system.h"
#include "game/activities/template26_road_object.h"

namespace game {

using engine::Vector3;

// Turns the play object and the transform alike, keeping the x and y angles that each of them has.
void Template26Player::SetAngle(float z) {
  if (PlayObj* p = playObj.get()) {
    Vector3 e = p->eulerAngles();
    p->SetEulerAngles({e.x, e.y, z});
  }
  Vector3 e = transform()->eulerAngles();
  transform()->SetEulerAngles({e.x, e.y, z});
}

void Template26Player::Start() {
  playObj = GetComponent<PlayObj>();
  speed = {};
  ResetPosition();
  size = {};
  if (auto* r = GetComponent<engine::SpriteRenderer>(); r && r->sprite) {
    const Vector3 s = r->sprite->bounds().size();
    const Vector3 scale = transform()->localScale();
    size = {s.x * scale.x, s.y * scale.y};
  }
  minY = transform()->position().y;
  playerAngle = transform()->eulerAngles().z;
  state = STAT_ENABLED;
}

// Moves nothing: the transform's present x and y become the new `pos`, and the fall waits for the
// next tap.
void Template26Player::ResetPosition() {
  SetAngle(playerAngle);
  const Vector3 p = transform()->position();
  pos = {p.x, p.y};
  speed = {};
  controlStarted = false;
}

void Template26Player::Update() {
  if (state != STAT_ENABLED) return;
  if (!continuousControl) InputAndFall();
  ApplyPosition();
}

void Template26Player::InputAndFall() {
  const float dt = engine::Time::deltaTime();
  // The speed a jump starts with: gravity 50 gives 8 units per second.
  initialGravity = gravity * 1.6f / 10;
  // With gravity 50 and jumpSpeed 20 the pull is 50 x (8 + 2) / (8 + 2) = 50 at take-off, but 50 x
  // 2 / 10 = 10 at the top, where the figure hangs for a moment.
  if (controlStarted)
    speed.y -=
        dt * gravity * (std::fabs(speed.y) + jumpSpeed / 10) / (initialGravity + jumpSpeed / 10);
  const bool tap =
      engine::Input::GetKeyDown(engine::KeyCode::Space) || engine::Input::GetMouseButtonUp(0);
  if (!tap) return;
  if (skipJump) {
    skipJump = false;
    return;
  }
  // Without a floor the count is not raised, so this test goes on passing.
  if (jumpCount <= 1) {
    speed.y = initialGravity;
    if (groundEnabled) ++jumpCount;
    if (jumpSound.audioClip)
      if (PlayObj* p = playObj.get()) p->PlaySound(jumpSound, true);
  }
  controlStarted = true;
}

void Template26Player::ApplyPosition() {
  const float dt = engine::Time::deltaTime();
  const float limit = gravity * maxSpeedY / 10;
  // Both bounds use the absolute value because clamp needs the lower one first, even if gravity is
  // negative.
  speed.y = std::clamp(speed.y, -std::fabs(limit), std::fabs(limit));
  pos += speed * dt;
  // At half the speed limit the sine is 1 and the tilt 5 degrees; at the full limit it is back to
  // 0.
  if (!continuousControl && enableRotation && pos.y > minY)
    SetAngle(playerAngle +
             5 * std::sin(speed.y * std::numbers::pi_v<float> / (maxSpeedY * gravity / 10)));
  if (pos.y < minY && !continuousControl && groundEnabled) {
    pos.y = minY;
    speed.y = 0;
    jumpCount = 0;
    SetAngle(playerAngle);
  }
  if (PlayObj* p = playObj.get()) {
    const Vector3 cur = p->position();
    p->SetPosition({pos.x, pos.y, cur.z});
  } else {
    const Vector3 cur = transform()->position();
    transform()->SetPosition({pos.x, pos.y, cur.z});
  }
}

void Template26Player::OnCollisionEnter2D(const engine::Collision2D& c) {
  engine::SceneObject* other = c.gameObject();
  auto* obj = other ? other->GetComponent<Template26RoadObject>() : nullptr;
  // Only an object still crossing: one already disappearing was paid for.
  if (!obj || obj->state != Template26RoadObject::STAT_ACTIVE) return;
  if (CoinSystem* coins = CoinSystem::Current())
    coins->AddCoins(obj->coinsValue, obj->transform()->position());
  obj->PlayHitSound();
  obj->Disappear();
  if (PlayObj* p = playObj.get())
    p->TriggerEvent(obj->correctObject ? PlayObj::Event::CORRECT : PlayObj::Event::WRONG);
}

// `speed` and `pos` are kept while disabled, so a jump broken off in the air goes on from the same
// point.
void Template26Player::DisableMovement(bool disable) {
  PlayObj* p = playObj.get();
  if (disable) {
    state = STAT_DISABLED;
    if (p) p->PauseSkeletonAnimation(true);
  } else {
    state = STAT_ENABLED;
    skipJump = true;
    if (p) p->PauseSkeletonAnimation(false);
  }
}

}  // namespace game
