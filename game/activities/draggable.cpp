/*
 * Moves a drag piece between three states: held by the pointer, travelling to its target, or
 * returning to its starting pose. Start records that pose, a press begins following, and
 * SnappToTarget ends it and chooses the destination. Update applies the movement each frame, while
 * a separate routine turns and scales the piece to match the target. Both write the play object's
 * base pose, so the piece needs a play object to move.
 */
#include "game/activities/draggable.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "game/activities/coin_system.h"
#include "game/activities/target.h"
#include "game/objects/play_obj.h"

namespace game {

using engine::Vector3;

namespace {

// Leaves out z, so pieces and targets at different depths can still match up.
float Distance2D(Vector3 a, Vector3 b) {
  const float dx = a.x - b.x, dy = a.y - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

float Wrap360(float a) {
  // fmod keeps the sign of its input: -450 becomes -90, and the next line makes that 270.
  a = std::fmod(a, 360.0f);
  return a < 0 ? a + 360.0f : a;
}

Vector3 Wrap360(Vector3 e) {
  return {Wrap360(e.x), Wrap360(e.y), Wrap360(e.z)};
}

// Turns `current` toward `target` by at most `max_radians` of direction and
// moves its length toward the target's by at most `max_length`.
Vector3 RotateTowards(Vector3 current, Vector3 target, float max_radians, float max_length) {
  const float lc = current.magnitude(), lt = target.magnitude();
  const float len = lc + std::clamp(lt - lc, -max_length, max_length);
  // A vector of no length has no direction to turn, so the step becomes a straight one.
  if (lc < 1e-6f || lt < 1e-6f) return Vector3::MoveTowards(current, target, max_length);
  const Vector3 a = current * (1 / lc), b = target * (1 / lt);
  const float dot = std::clamp(a.x * b.x + a.y * b.y + a.z * b.z, -1.0f, 1.0f);
  const float angle = std::acos(dot);
  Vector3 dir;
  // Also keeps a tiny angle out of the division by its sine below.
  if (angle <= max_radians || angle < 1e-6f) {
    dir = b;
  } else {
    // Slerp by the allowed part of the angle.
    const float t = max_radians / angle;
    const float s = std::sin(angle);
    dir = a * (std::sin((1 - t) * angle) / s) + b * (std::sin(t * angle) / s);
  }
  return dir * len;
}

}  // namespace

Vector3 Draggable::Position() const {
  return playObj ? playObj->m_position : transform()->position();
}

Vector3 Draggable::PointerWorldPoint() const {
  engine::Camera* cam = engine::Camera::main();
  const Vector3 p = engine::Input::mousePosition();
  return cam ? cam->ScreenToWorldPoint(p) : p;
}

bool Draggable::Matches(const Target& t) const {
  const auto* mine = GetComponent<engine::SpriteRenderer>();
  const auto* theirs = t.GetComponent<engine::SpriteRenderer>();
  return mine && theirs && mine->sprite && mine->sprite == theirs->sprite;
}

engine::Transform* Draggable::FindTarget() const {
  engine::Transform* best = nullptr;
  float best_d = 0;
  const Vector3 here = Position();
  for (Target* t : engine::SceneObject::FindObjectsOfType<Target>()) {
    // Taken spots are skipped, so a piece's own target is not found again until FreeSpot has been
    // called.
    if (t->IsSpotTaken() || !Matches(*t)) continue;
    const float d = Distance2D(t->transform()->position(), here);
    if (!best || d <= best_d) {
      best = t->transform();
      best_d = d;
    }
  }
  return best;
}

void Draggable::Start() {
  if (!GetComponent<engine::Collider2D>()) gameObject()->AddComponent<engine::PolygonCollider2D>();
  startingPos = transform()->position();
  // Wrapped to 0 up to 360, the same form in which Update reads the current angles.
  startingRot = Wrap360(transform()->eulerAngles());
  startingScale = transform()->localScale();
  playObj = GetComponent<PlayObj>();
}

void Draggable::OnMouseDown() {
  if (!canFollowMouse) return;
  // Frees the spot before the turn routine starts, so that FindTarget can return this target
  // again.
  if (unsnapableObject && target)
    if (auto* t = target->GetComponent<Target>()) t->FreeSpot();
  followingMouse = true;
  offset = Position() - PointerWorldPoint();
  if (transformScaleAndRotationOnPickUp) StartTurnAndScale();
}

void Draggable::OnMouseUp() {
  SnappToTarget();
}

void Draggable::Update() {
  PlayObj* p = playObj.get();
  if (!p) return;
  const float dt = engine::Time::deltaTime();
  if (followingMouse) {
    p->m_position = PointerWorldPoint() + offset;
  } else if (goToCorrect) {
    if (target)
      p->m_position = Vector3::MoveTowards(transform()->localPosition(), target->localPosition(),
                                           MOVEMENT_SPEED * dt);
  } else {
    p->m_position = Vector3::MoveTowards(transform()->position(), startingPos, MOVEMENT_SPEED * dt);
    const Vector3 e = Wrap360(transform()->eulerAngles());
    // The angles are treated as a plain vector. Home at zero rotation takes the straight step of 5
    // degrees a frame, so a turn of 30 needs six frames. For other homes the limit of 5 radians
    // exceeds pi, so the direction matches at once and only the length is stepped.
    const Vector3 turned = RotateTowards(e, startingRot, 5, 5);
    transform()->SetEulerAngles(turned);
    // The play object writes its base pose every frame; without this the
    // turn of a pick-up would come back each frame and the piece would never
    // turn home.
    p->m_eulerAngles = turned;
    p->m_scale = Vector3::MoveTowards(transform()->localScale(), startingScale, SCALLING_SPEED);
  }
  // Checked in every state, but SnappToTarget returns at once unless the piece is held.
  if (snapWhileMovingOver)
    if (engine::Transform* t = FindTarget())
      if (Distance2D(t->position(), transform()->position()) <= 1) SnappToTarget();
}

void Draggable::SnappToTarget() {
  // After a snap in mid-drag the later release ends here, so the coins are not paid a second time.
  if (!followingMouse) return;
  followingMouse = false;
  engine::Transform* nearest = FindTarget();
  if (nearest && (alwaysGoToCorrect || Distance2D(nearest->position(), Position()) <= 1))
    target = nearest;
  // Without a new target in reach, the one from an earlier snap is kept and the piece goes back to
  // it. With none at all, goToCorrect stays false and Update brings the piece home.
  engine::Transform* t = target.get();
  if (!t) return;
  if (!unsnapableObject) canFollowMouse = false;
  goToCorrect = true;
  // Must come before TakeSpot: the routine finds its goal through FindTarget, which would pass
  // over a taken spot.
  StartTurnAndScale();
  if (auto* spot = t->GetComponent<Target>()) spot->TakeSpot();
  if (CoinSystem* coins = CoinSystem::Current()) coins->AddCoins(coinsValue, Position());
  isDragged = true;
}

void Draggable::StartTurnAndScale() {
  // Stops the previous run, so that two routines never write the pose against each other.
  if (turn_) StopRoutine(*turn_);
  turn_ = StartRoutine(TransformRotationAndScaleToTarget());
}

engine::Routine Draggable::TransformRotationAndScaleToTarget() {
  engine::Transform* found = FindTarget();
  if (!found) co_return;
  // Held as a reference that is tested on each round, since the target may be destroyed between
  // frames.
  engine::Ref<engine::Transform> goal = found;
  float r = 0, s = 0;
  while (goal && playObj) {
    PlayObj* p = playObj.get();
    if (r >= 1 && s >= 1) {
      p->m_eulerAngles = goal->localEulerAngles();
      co_return;
    }
    const float step = engine::Time::fixedDeltaTime();
    // At a step of 0.02, r gains 0.1 a frame and is full after about 10 frames, while s gains
    // 0.006 and needs about 167. The clamp holds the rotation on the goal while the scale catches
    // up.
    r += step * ROTATION_SPEED;
    p->m_eulerAngles =
        Vector3::Lerp(p->m_eulerAngles, goal->eulerAngles(), std::clamp(r, 0.0f, 1.0f));
    s += step * SCALLING_SPEED;
    p->m_scale = Vector3::Lerp(p->m_scale, goal->localScale(), std::clamp(s, 0.0f, 1.0f));
    co_await engine::NextFrame();
  }
}

}  // namespace game
