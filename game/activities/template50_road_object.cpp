/*
 * Runs one object of the catch scene from its start off screen, across one of the lanes, to ENDED.
 * Start derives size and direction, picks a lane and either hides the object, when it serves as
 * data for copies, or makes it ACTIVE. Update then moves it until it leaves the screen, or until a
 * hit has turned it to FADE_OUT and its effects are over. DuplicateRoadObject makes the copies,
 * whose own Start does the placing.
 */
#include "game/activities/template50_road_object.h"

#include "engine/animation/skeleton_animation.h"
#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/render/sprite_renderer.h"
#include "game/activities/arcade_screen.h"
#include "game/activities/road_object_copy.h"
#include "game/animation/scripted_animation_controller.h"
#include "game/audio/audio_player.h"
#include "game/audio/scriptable_default_sounds.h"
#include "game/particles/particle_preset_controller.h"

namespace game {

using engine::Vector3;

void Template50RoadObject::TakeComponents() {
  playObj = GetComponent<PlayObj>();
  spriteRenderer = GetComponent<engine::SpriteRenderer>();
  animationController = GetComponent<ScriptedAnimationController>();
  particlePresetController = GetComponent<ParticlePresetController>();
  skeAnimation = GetComponent<engine::SkeletonAnimation>();
}

void Template50RoadObject::Start() {
  TakeComponents();
  size = {};
  if (engine::SpriteRenderer* r = spriteRenderer.get(); r && r->sprite) {
    const Vector3 s = r->sprite->bounds().size();
    const Vector3 scale = transform()->localScale();
    size = {s.x * scale.x * 100, s.y * scale.y * 100};
  }
  // Angle 0 moves right, 90 up, 180 left and 270 down. These two fields and `size` must be set
  // before the lane and start position are worked out, as both depend on them.
  horizontal = angle % 180 == 0;
  side = (angle == 0 || angle == 90) ? 1 : -1;
  SetStartPos(GetLinePos(engine::Random::Range(0, LINE_COUNT)));
  if (isRoadObjectData)
    gameObject()->SetActive(false);
  else
    state = GameState::ACTIVE;
  if (correctObject && !hitSound.audioClip) {
    hitSound = {};
    if (const auto& sounds = AudioPlayer::defaultSounds())
      hitSound.audioClip = sounds->builderCorrect;
    hitSound.audioVoulme = 1;
    hitSound.soundEndCheck = false;
  }
}

float Template50RoadObject::GetLinePos(int line) const {
  const float span =
      static_cast<float>(horizontal ? engine::Screen::height() : engine::Screen::width());
  // The margin is left over beyond the last lane. For a horizontal object on a screen 1000 high it
  // is 200, so the three lanes share 800 and their centres lie near 133, 400 and 667.
  const float margin = horizontal ? 0.2f * span : 0.025f * span;
  return (span - margin) / 3 * 0.5f * static_cast<float>(2 * line + 1);
}

void Template50RoadObject::SetStartPos(float linePos) {
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  // The transform: a copy's play object reads its pose only at its first frame.
  const Vector3 p = transform()->position();
  Vector3 screen;
  if (horizontal)
    screen = {side < 0 ? w + size.x + 10 : -w - size.x - 10, linePos, 0};
  else
    // Upward objects start just below the bottom, the mirror of the downward start.
    screen = {linePos, side >= 1 ? -1.2f * size.y : h + 1.2f * size.y, 0};
  const Vector3 world = arcade::ScreenToWorld(screen, p.z);
  if (playObj) playObj->SetPosition(world);
  transform()->SetPosition(world);
}

void Template50RoadObject::UpdatePosition() {
  PlayObj* p = playObj.get();
  if (!p) return;
  // A speed of 10 is one unit per second; `side` gives the sign.
  const float d = engine::Time::deltaTime() * static_cast<float>(speed * side) / 10;
  Vector3 pos = p->position();
  if (horizontal) {
    if (state != GameState::FADE_OUT) pos.x += d;
    p->SetPosition(pos);
    // Whole units, rounded down: a width of 1080 counts as 10. With a `size.x` of 200 a leftward
    // object then ends once its x is below -13.
    const int wUnits = engine::Screen::width() / 100;
    if ((side < 0 && pos.x < -wUnits - 1.5f * size.x / 100) ||
        (side > 0 && pos.x > 1.5f * size.x / 100 + wUnits))
      state = GameState::ENDED;
    return;
  }
  if (state != GameState::FADE_OUT) pos.y += d;
  p->SetPosition(pos);
  const float h = static_cast<float>(engine::Screen::height());
  const float y = arcade::WorldToScreen(pos).y;
  // These limits lie just outside the vertical start positions, so an object does not end on
  // arrival: with a `size.y` of 100 an upward one starts at -120 and would end below -130.
  if (y > size.y + h + 0.3f * size.y || y < -1.3f * size.y) state = GameState::ENDED;
}

void Template50RoadObject::Update() {
  if (state == GameState::ACTIVE) {
    UpdatePosition();
  } else if (state == GameState::FADE_OUT) {
    UpdatePosition();
    // Tested again because UpdatePosition may just have set ENDED. Without a play object there is
    // nothing to wait for.
    if (state == GameState::FADE_OUT)
      if (PlayObj* p = playObj.get(); !p || p->SoundAndAnimationsEnded()) state = GameState::ENDED;
  }
}

void Template50RoadObject::HitAction() {
  state = GameState::FADE_OUT;
  if (PlayObj* p = playObj.get()) {
    p->TriggerEvent(PlayObj::Event::END);
    p->PlaySound(hitSound, false);
  }
}

Template50RoadObject* Template50RoadObject::DuplicateRoadObject() {
  // The template may be copied before its own Start has run, so its components are fetched here if
  // needed.
  if (!playObj) TakeComponents();
  const RoadObjectParts from = RoadObjectParts::Of(gameObject());
  engine::SceneObject* o = RoadObjectCopy::CreateObject(gameObject());
  auto* copy = o->AddComponent<Template50RoadObject>();
  RoadObjectCopy::CopyLook(from, o);
  copy->angle = angle;
  copy->speed = speed;
  copy->correctObject = correctObject;
  copy->hitSound = hitSound;
  // Cleared so that the copy's Start makes it ACTIVE instead of hiding it. Size, direction and
  // lane are not copied, since that Start derives them from the values set here.
  copy->isRoadObjectData = false;
  // Copies pay like their template.
  copy->coinsValue = coinsValue;
  RoadObjectCopy::CopyParts(from, gameObject(), o);
  return copy;
}

}  // namespace game
