/*
 * Takes an object from its entry edge to its removal. Start measures it, places it outside the
 * screen and makes it active; Update then moves it until HasLeft or a call to Disappear from
 * outside ends that state. While disappearing it goes on moving until its play object reports that
 * sounds and animations have ended, and then becomes STAT_DELETED. Before Start the state is 0, in
 * which Update does nothing.
 */
#include "game/activities/template26_road_object.h"

#include "engine/animation/skeleton_animation.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "game/activities/arcade_screen.h"
#include "game/activities/road_object_copy.h"
#include "game/animation/scripted_animation_controller.h"
#include "game/particles/particle_preset_controller.h"

namespace game {

using engine::Vector3;

// Also called by DuplicateRoadObject, as a template may be copied before its own Start has run.
void Template26RoadObject::TakeComponents() {
  spriteRenderer = GetComponent<engine::SpriteRenderer>();
  playObj = GetComponent<PlayObj>();
  skeAnimation = GetComponent<engine::SkeletonAnimation>();
  animationController = GetComponent<ScriptedAnimationController>();
  particlePresetController = GetComponent<ParticlePresetController>();
}

void Template26RoadObject::Start() {
  TakeComponents();
  const Vector3 scale = transform()->localScale();
  size = {};
  if (engine::SpriteRenderer* r = spriteRenderer.get(); r && r->sprite) {
    const Vector3 s = r->sprite->bounds().size();
    // Bounds are in units, so a sprite 2 units wide at scale 0.5 gives 100 pixels.
    size = {s.x * scale.x * 100, s.y * scale.y * 100};
  } else if (skeAnimation) {
    if (auto* mesh = GetComponent<engine::MeshRenderer>()) {
      const Vector3 s = mesh->bounds().size();
      size = {s.x * scale.x * 100, s.y * scale.y * 100};
    }
  }
  // Angle 90 gives a vertical object with side 1, which raises y; 270 gives side -1, which lowers
  // it.
  horizontal = angle % 180 == 0;
  side = (angle == 0 || angle == 90) ? 1 : -1;
  if (isRoadObjectData) gameObject()->SetActive(false);
  SetStartPos();
  state = STAT_ACTIVE;
}

// Changes the coordinate on the axis of travel; the other one stays as placed and so picks the
// lane.
void Template26RoadObject::SetStartPos() {
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  // The transform: a copy's play object reads its pose only at its first frame.
  const Vector3 p = transform()->position();
  Vector3 screen = arcade::WorldToScreen(p);
  Vector3 world = p;
  if (horizontal) {
    screen.x = side < 0 ? w + size.x + 10 : -w - size.x - 10;
    world.x = arcade::ScreenToWorld(screen, p.z).x;
  } else {
    // Upward objects start just below the bottom, the mirror of the downward start.
    screen.y = side >= 1 ? -1.2f * size.y : h + 1.2f * size.y;
    world.y = arcade::ScreenToWorld(screen, p.z).y;
  }
  if (playObj) playObj->SetPosition(world);
  transform()->SetPosition(world);
}

bool Template26RoadObject::HasLeft() const {
  const Vector3 p = playObj ? playObj->position() : transform()->position();
  if (horizontal) {
    // Integer division: a width of 1280 gives 12, so an object 200 pixels wide has left past 12 +
    // 3 = 15 units.
    const int wUnits = engine::Screen::width() / 100;
    if (side < 0) return p.x < -wUnits - 1.5f * size.x / 100;
    return p.x > 1.5f * size.x / 100 + wUnits;
  }
  const float h = static_cast<float>(engine::Screen::height());
  const float y = arcade::WorldToScreen(p).y;
  // With height 720 and size 100 the limits are 850 and -130. The start positions, 840 and -120,
  // lie just inside them; otherwise an object would count as gone before it had entered.
  return y > size.y + h + 0.3f * size.y || y < -1.3f * size.y;
}

// `speed` is an int, so both quotients drop their fraction: 250 gives 25 units per second across
// but 2 up or down, and a vertical object below 100 stands still.
void Template26RoadObject::Move() {
  PlayObj* p = playObj.get();
  if (!p) return;
  const float dt = engine::Time::deltaTime();
  Vector3 pos = p->position();
  if (horizontal)
    pos.x += dt * static_cast<float>(speed / 10) * static_cast<float>(side);
  else
    pos.y += dt * static_cast<float>(speed / 100) * static_cast<float>(side);
  p->SetPosition(pos);
  // The state test keeps an object that is already disappearing from firing END again on its way
  // out.
  if (state == STAT_ACTIVE && HasLeft()) Disappear();
}

void Template26RoadObject::Update() {
  if (paused) return;
  if (state == STAT_ACTIVE) {
    Move();
  } else if (state == STAT_DISAPPEARING) {
    Move();
    if (PlayObj* p = playObj.get(); !p || p->SoundAndAnimationsEnded()) state = STAT_DELETED;
  }
}

void Template26RoadObject::PlayHitSound() {
  if (PlayObj* p = playObj.get()) p->PlaySound(hitSound, false);
}

// Only changes the state and the look; Update decides when the object may be deleted, so a hit
// sound can play to its end even though the sprite is already invisible.
void Template26RoadObject::Disappear() {
  if (animationController) {
    if (PlayObj* p = playObj.get()) p->TriggerEvent(PlayObj::Event::END);
    state = STAT_DISAPPEARING;
    return;
  }
  state = STAT_DISAPPEARING;
  disappeared = true;
  if (engine::SpriteRenderer* r = spriteRenderer.get()) r->color = engine::Color(1, 1, 1, 0);
}

Template26RoadObject* Template26RoadObject::DuplicateRoadObject() {
  if (!playObj) TakeComponents();
  const RoadObjectParts from = RoadObjectParts::Of(gameObject());
  engine::SceneObject* o = RoadObjectCopy::CreateObject(gameObject());
  auto* copy = o->AddComponent<Template26RoadObject>();
  // Must be false before the copy's Start, which would otherwise deactivate it as a template.
  copy->isRoadObjectData = false;
  copy->angle = angle;
  copy->speed = speed;
  copy->correctObject = correctObject;
  copy->hitSound = hitSound;
  copy->coinsValue = coinsValue;
  RoadObjectCopy::CopyLook(from, o);
  RoadObjectCopy::CopyParts(from, gameObject(), o);
  return copy;
}

}  // namespace game
