/*
 * Turns contact between a held tool and the layer into playback of one animation slot. Update
 * picks the held tool, asks physics whether its box touches the layer's polygon, and then either
 * drives the slot through AnimateLayer or halts it with Rest. Once the layer is completed the
 * contact test is no longer reached.
 */
#include "game/activities/template34_layer.h"

#include "engine/audio/audio_source.h"
#include "engine/core/application.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/activities/coin_system.h"
#include "game/activities/template34_tool.h"
#include "game/animation/scripted_animation_controller.h"
#include "game/objects/play_obj.h"

namespace game {

namespace {
constexpr PlayObjEvent kSlot = PlayObjEvent::INTERACTIVE;
}

void Template34Layer::Start() {
  gameObject()->layer = kLayer;
  // The tools are collected here once; Update searches this list and not the scene.
  allTools.clear();
  for (Template34Tool* t : engine::SceneObject::FindObjectsOfType<Template34Tool>())
    allTools.emplace_back(t);
  layerCollider = gameObject()->AddComponent<engine::PolygonCollider2D>();
  auto* body = GetComponent<engine::Rigidbody2D>();
  if (!body) body = gameObject()->AddComponent<engine::Rigidbody2D>();
  body->body_type = engine::RigidbodyType2D::Kinematic;
  // IsTouching in Update depends on this: the tools' boxes are static, and the layer's body is
  // kinematic.
  body->use_full_kinematic_contacts = true;
  audioSource = gameObject()->AddComponent<engine::AudioSource>();
  audioSource->play_on_awake = false;
  playObj = GetComponent<PlayObj>();
  PlayObj* p = playObj.get();
  if (!p || !p->hasAnimator()) {
    std::string message = "Template34Layer '";
    message += name();
    message += "': no play object with an animation controller; the layer cannot be scrubbed";
    engine::Debug::LogError(message);
  }
}

// The first held tool in list order wins. References whose tool is gone are skipped.
bool Template34Layer::FindActiveTool() {
  activeTool = {};
  for (const auto& t : allTools) {
    Template34Tool* tool = t.get();
    if (tool && tool->active) {
      activeTool = tool;
      toolOffset = tool->areaOffset;
      return true;
    }
  }
  return false;
}

bool Template34Layer::AnimateLayer() {
  PlayObj* p = playObj.get();
  // True here means "nothing to do yet". The percentage is not read while an animation plays, so
  // completion is noticed only after playback has stopped.
  if (!p || !p->hasAnimator() || p->scriptedAnimator()->HasPlayingAnimations(false)) return true;
  const int percent = p->AnimationSlotCompletedPercentage(kSlot);
  if (percent <= 0)
    p->PlaySlotAnimation(kSlot);
  else if (percent >= 100)
    return false;
  else
    p->ResumeSlotAnimation(kSlot);
  PlaySound(eraseSound);
  return true;
}

void Template34Layer::PlaySound(const std::shared_ptr<engine::AudioClip>& clip) {
  engine::AudioSource* source = audioSource.get();
  // A sound that is still playing is left alone, so repeated calls while rubbing do not restart it
  // from its beginning.
  if (!clip || !source || source->isPlaying()) return;
  source->clip = clip;
  source->loop = false;
  source->Play();
}

void Template34Layer::GiveCoins() {
  if (CoinSystem* coins = CoinSystem::Current())
    coins->AddCoins(coinsValue, transform()->position());
  PlaySound(correctSound);
}

void Template34Layer::Rest() {
  if (engine::AudioSource* source = audioSource.get()) source->Stop();
  if (PlayObj* p = playObj.get()) p->PauseSlotAnimation(kSlot);
}

void Template34Layer::Complete() {
  // This flag is what keeps the coins from being paid twice, as Update returns early once it is
  // set.
  isLayerCompleted = true;
  GiveCoins();
}

void Template34Layer::Update() {
  if (isLayerCompleted || !FindActiveTool()) {
    Rest();
    return;
  }
  Template34Tool* tool = activeTool.get();
  const engine::Vector3 at = tool->transform()->position();
  const engine::Vector2 q{at.x + toolOffset.x, at.y + toolOffset.y};
  engine::PolygonCollider2D* mine = layerCollider.get();
  engine::BoxCollider2D* box = tool->boxCollider.get();
  if (mine && box && mine->IsTouching(box)) {
    if (!AnimateLayer()) {
      Complete();
    } else {
      // The scale factor cancels: a move of more than 0.01 units.
      const float moved = (q - lastToolPos).magnitude() * 100 / textureSize * textureSize;
      // A second try in the same frame, for a point that has moved: 0.02 units give 2 and pass,
      // 0.005 give 0.5 and do not.
      if (moved > 1 && !AnimateLayer()) Complete();
    }
  } else {
    Rest();
  }
  // Stored without contact too, so the first touching frame is compared with the frame before it
  // and not with the end of an earlier rub.
  lastToolPos = q;
}

}  // namespace game
