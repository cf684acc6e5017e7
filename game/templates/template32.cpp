/*
 * Works out the streak day, prepares that day's card and pays its reward once. CheckSkip loads the
 * saved streak and either advances it in memory or puts the template in STAT_SKIP, so it has to
 * run before Start, which depends on both results. Start prepares the cards, and a tap on today's
 * card or the collect button reaches OnCollectReward. CollectMoney then pays and saves, and Update
 * moves to STAT_TIMEOUT once the sounds and animations are over.
 */
#include "game/templates/template32.h"

#include <string>

#include "engine/core/application.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider2d.h"
#include "engine/scene/resources.h"
#include "engine/ui/world_text.h"
#include "game/animation/animation_settings.h"
#include "game/animation/scripted_animation.h"
#include "game/animation/scripted_animation_controller.h"
#include "game/animation/scripted_animation_kinds.h"
#include "game/audio/audio_player.h"
#include "game/common/coin_counter.h"
#include "game/common/scene_flow.h"
#include "game/templates/amount_text.h"
#include "kit/foundation/saved_data/saved_data.h"

namespace game {

using engine::SceneObject;

namespace {

constexpr int64_t kMillisecondsPerDay = 86400000;

// Returns null when either the card or the child is missing, so callers have to test the result.
SceneObject* CardChild(int n, const char* child) {
  SceneObject* card = SceneObject::Find("rw" + std::to_string(n));
  if (!card) return nullptr;
  engine::Transform* t = card->transform()->Find(child);
  return t ? t->gameObject() : nullptr;
}

void EnsureBoxCollider(PlayObj* p) {
  if (!p->GetComponent<engine::BoxCollider2D>())
    p->gameObject()->AddComponent<engine::BoxCollider2D>();
}

}  // namespace

int Template32::Today() {
  // Integer division drops the time of day, so every moment of one UTC day gives the same number:
  // 172800005 ms gives day 2.
  return static_cast<int>(engine::Time::UtcMilliseconds() / kMillisecondsPerDay);
}

// Compares today with the saved due day. On day 100 with a saved streak of 3, a due day of 101
// skips the scene, 100 makes the streak 4, and 98 restarts it at 1. In the last two cases nextDay
// becomes 101, but nothing is saved until the reward is collected.
void Template32::CheckSkip() {
  const int today = Today();
  if (WimoWORKS::SavedData::HasKey(DAYS_IN_A_ROW_KEY)) {
    daysInRow = WimoWORKS::SavedData::GetInt(DAYS_IN_A_ROW_KEY, 0);
    nextDay = WimoWORKS::SavedData::GetInt(NEXT_DAY_KEY, 0);
  }
  if (nextDay != 0) {
    if (today < nextDay) {
      // Today's bonus is collected: leave at once behind an opaque overlay.
      CheckIfRewardsIsCollected();
      activeInstance = this;
      SceneFlow::ForceOverlayAlpha(1);
      SetObjectsActive(false);
      state = STAT_SKIP;
      return;
    }
    if (today > nextDay) {
      daysInRow = 1;
      nextDay = today + 1;
      return;
    }
  } else {
    // No due day is saved, so the increment below makes this day 1.
    daysInRow = 0;
  }
  // Day 6 becomes 7 and 7 stays 7, which keeps the number within the existing cards.
  if (daysInRow <= 6) ++daysInRow;
  nextDay = today + 1;
}

void Template32::Start() {
  // CheckSkip has already hidden the scene, so neither the base setup nor the button binding is
  // wanted.
  if (state == STAT_SKIP) return;
  Template::Start();
  collectSound = engine::Resources::Load<engine::AudioClip>("Builder_Cheering");
  if (SceneObject* o = SceneObject::Find("btn_collect"))
    if (PlayObj* p = o->GetComponent<PlayObj>()) {
      btnCollect = p;
      EnsureBoxCollider(p);
    }
  if (SceneObject* home = SceneObject::Find("btn_home")) home->SetActive(false);
  CheckIfRewardsIsCollected();
  const engine::Ref<Template32> self(this);
  if (PlayObj* p = btnCollect.get())
    p->onClick = [self] {
      if (self) self->OnCollectReward();
    };
}

void Template32::Update() {
  Template::Update();
  // Leaving STAT_ENABLED makes this happen once.
  if (state == STAT_ENABLED && dailyBonusCollected && SoundsAndAnimationsEndedIn())
    state = STAT_TIMEOUT;
}

// With daysInRow at 4, cards 1 to 3 show their mark, 4 to 7 hide it, and card 4 alone gets the
// animation, collider and tap handler. A card without a "collected" child is passed over entirely.
void Template32::CheckIfRewardsIsCollected() {
  const engine::Ref<Template32> self(this);
  for (int n = 1; n <= kCards; ++n) {
    SceneObject* mark = CardChild(n, "collected");
    if (!mark) continue;
    if (n < daysInRow) {
      mark->SetActive(true);
      continue;
    }
    mark->SetActive(false);
    if (n != daysInRow) continue;
    // Not tested for null because CardChild has just found a mark under the same card.
    SceneObject* card_object = SceneObject::Find("rw" + std::to_string(n));
    PlayObj* card = card_object->GetComponent<PlayObj>();
    if (!card) continue;
    rewardCard = card;
    AddIdleAnimation(card);
    // Nearer the camera than the other cards: the pose and, before the
    // card's first frame reads it, the transform.
    engine::Vector3 pos = card->transform()->position();
    pos.z -= 0.02f;
    card->transform()->SetPosition(pos);
    engine::Vector3 pose = card->position();
    pose.z -= 0.02f;
    card->SetPosition(pose);
    EnsureBoxCollider(card);
    card->onClick = [self] {
      if (self) self->OnCollectReward();
    };
    // A click sound set in the scene is kept; this one is a fallback.
    if (!card->clickSound.audioClip) {
      card->clickSound = PlayObj::ApixSound{};
      card->clickSound.audioClip = engine::Resources::Load<engine::AudioClip>("Builder_Click");
      card->clickSound.audioVoulme = 1;
    }
  }
}

void Template32::AddIdleAnimation(PlayObj* card) {
  // A card that already has a controller keeps its own animation.
  if (card->GetComponent<ScriptedAnimationController>()) return;
  auto* controller = card->gameObject()->AddComponent<ScriptedAnimationController>();
  auto settings = std::make_shared<AnimationSettings>(
      "_pulsate", "idle_ani", 0.2f, 3.0f, 0.0f, 0.0f, false, false, false, true,
      engine::Vector2(0.1f, 0.1f), engine::Vector2(0, 0), engine::Vector2(0, 0));
  const std::string kind =
      std::string("WimoWorks.ScriptedAnimations.Animation_") + settings->keyword();
  std::shared_ptr<ScriptedAnimation> animation = ScriptedAnimationKinds::Create(kind);
  if (!animation) {
    engine::Debug::LogError("Template32: no animation kind '" + kind + "'");
    return;
  }
  // The settings and slot are in place before the controller gets the animation, and IDLE is fired
  // last so that the animation is there to respond.
  animation->SetSettings(settings);
  animation->SetSlot(PlayObj::Event::IDLE);
  controller->SetAnimation(animation);
  card->TriggerEvent(PlayObj::Event::IDLE);
}

void Template32::OnCollectReward() {
  // Two buttons lead here, so the flag stops a second payment while the state is still
  // STAT_ENABLED.
  if (state != STAT_ENABLED || dailyBonusCollected) return;
  CollectMoney();
  PlayTemplateEffect(PlayObj::Event::CLICK);
}

void Template32::CollectMoney() {
  CoinCounter* coins = CoinCounter::instance.get();
  SceneObject* text_object = CardChild(daysInRow, "reward_text");
  PlayObj* card = rewardCard.get();
  // Paying needs the counter, the card's text and the card itself, whose position is passed along
  // with the amount.
  if (coins && text_object && card) {
    auto* text = text_object->GetComponent<engine::WorldText>();
    const std::string content = text ? text->text : std::string();
    if (std::optional<int> amount = ParseWholeNumber(content))
      coins->AddCoins(*amount, card->transform()->position());
    else
      engine::Debug::LogError("Template32: the reward text '" + content + "' of card " +
                              std::to_string(daysInRow) + " is not a whole number; nothing paid");
  }
  if (collectSound) {
    audioSource = gameObject()->AddComponent<engine::AudioSource>();
    AudioPlayer::PlayAudioClip(collectSound, audioSource.get(), 1, true, false);
  }
  // Today's card shows as collected.
  if (SceneObject* mark = CardChild(daysInRow, "collected")) mark->SetActive(true);
  // Read by OnCollectReward to refuse another tap and by Update to start waiting for the end.
  dailyBonusCollected = true;
  // Both values go to disk in one write.
  WimoWORKS::SavedData::SetInt(NEXT_DAY_KEY, nextDay);
  WimoWORKS::SavedData::SetInt(DAYS_IN_A_ROW_KEY, daysInRow);
  WimoWORKS::SavedData::Save();
}

}  // namespace game
