/*
 * Moves an object along a fixed speed vector and handles the tap on it. Start derives the vector
 * from `angle` and `speed`, and Update applies it whether or not the object has been tapped.
 * Removal is left to the caller, which can read `destroyed` and IsOutsideScreen.
 * DuplicateRoadObject builds a moving copy from a hidden template.
 */
#include "game/activities/template37_road_object.h"

#include "engine/animation/skeleton_animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "game/activities/arcade_screen.h"
#include "game/activities/coin_system.h"
#include "game/activities/road_object_copy.h"
#include "game/animation/scripted_animation_controller.h"
#include "game/objects/play_obj.h"
#include "game/particles/particle_preset_controller.h"

namespace game {

using engine::Vector3;

void Template37RoadObject::TakeComponents() {
  playObj = GetComponent<PlayObj>();
  spriteRenderer = GetComponent<engine::SpriteRenderer>();
  skeAnimation = GetComponent<engine::SkeletonAnimation>();
  animationController = GetComponent<ScriptedAnimationController>();
  particlePresetController = GetComponent<ParticlePresetController>();
}

void Template37RoadObject::Start() {
  // A float division, so speed 25 gives 2.5 units per second.
  const float v = speed / 10;
  switch (angle) {
    case 0:
      speedVector = {v, 0};
      break;
    case 90:
      // World y grows upward, so the downward angle 90 needs the negative sign.
      speedVector = {0, -v};
      break;
    case 180:
      speedVector = {-v, 0};
      break;
    case 270:
      speedVector = {0, v};
      break;
    default:
      speedVector = {0, 0};
      break;
  }
  TakeComponents();
  // A template is deactivated here, after its components and speed vector are ready to be copied.
  if (isRoadObjectData) gameObject()->SetActive(false);
}

void Template37RoadObject::Update() {
  PlayObj* p = playObj.get();
  // Without a play object nothing moves, since the transform is not used in its place.
  if (!p) return;
  const float dt = engine::Time::deltaTime();
  Vector3 pos = p->position();
  pos.x += speedVector.x * dt;
  pos.y += speedVector.y * dt;
  p->SetPosition(pos);
}

void Template37RoadObject::OnMouseUpAsButton() {
  // Later taps during the END animation end here, so they neither pay nor sound again.
  if (clicked) return;
  if (correctSound) {
    engine::Camera* cam = engine::Camera::main();
    engine::AudioSource::PlayClipAtPoint(correctSound,
                                         cam ? cam->transform()->position() : Vector3{}, 1);
  }
  if (CoinSystem* coins = CoinSystem::Current())
    coins->AddCoins(coinsValue, transform()->position());
  clicked = true;
  PlayObj* p = playObj.get();
  if (p && p->hasAnimator())
    p->TriggerEvent(PlayObj::Event::END);
  else
    destroyed = true;
}

// Before a tap only the edge the object is heading for counts; one that still waits beyond its
// entry edge must not be taken for gone. After a tap any edge will do. With width 800 and
// threshold 50, an object at angle 0 is outside once its screen x exceeds 850.
bool Template37RoadObject::IsOutsideScreen() const {
  const Vector3 world = playObj ? playObj->position() : transform()->position();
  const Vector3 s = arcade::WorldToScreen(world);
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  const engine::Vector2 t = screenThreshold;
  if (clicked) return s.x < -t.x || s.x > w + t.x || s.y > h + t.y || s.y < -t.y;
  switch (angle) {
    case 180:
      return s.x < -t.x;
    case 0:
      return s.x > w + t.x;
    case 270:
      return s.y > h + t.y;
    case 90:
      return s.y < -t.y;
    default:
      return false;
  }
}

Template37RoadObject* Template37RoadObject::DuplicateRoadObject() {
  // An empty play object reference suggests that the template's Start has not run, so its
  // components are fetched now.
  if (!playObj) TakeComponents();
  const RoadObjectParts from = RoadObjectParts::Of(gameObject());
  engine::SceneObject* o = RoadObjectCopy::CreateObject(gameObject());
  auto* copy = o->AddComponent<Template37RoadObject>();
  // Has to precede the measuring below, which looks for the mesh renderer on the new object.
  RoadObjectCopy::CopyLook(from, o);
  if (from.sprite) {
    const Vector3 b = from.sprite->bounds().size();
    // Half the size at 100 pixels per unit: a sprite 2 units wide gives 100 pixels.
    copy->screenThreshold = {b.x * 50, b.y * 50};
  } else if (auto* mesh = o->GetComponent<engine::MeshRenderer>()) {
    const Vector3 b = mesh->bounds().size();
    copy->screenThreshold = {b.x * 50, b.y * 50};
  }
  copy->angle = angle;
  // The copy's own Start works out its vector again from these two values, so both have to be set
  // by then.
  copy->speed = speed;
  copy->correctObject = correctObject;
  copy->speedVector = speedVector;
  // Left at true, it would make the copy hide itself in Start.
  copy->isRoadObjectData = false;
  // Copies pay and sound like their template.
  copy->coinsValue = coinsValue;
  copy->correctSound = correctSound;
  RoadObjectCopy::CopyParts(from, gameObject(), o);
  return copy;
}

}  // namespace game
