/*
 * Runs a reward loop around one ad: a tap starts a video, Update polls the ad services until it is
 * over, and a completed video pays coins. The inherited state carries the exchange: ShowAd moves
 * it to STAT_SHOWING_AD, and both ways out of Update bring it back to STAT_ENABLED, which
 * TryShowVideo asks for before the next show. Start has to find the button, or no tap reaches this
 * code.
 */
#include "game/templates/template39.h"

#include "engine/audio/audio_source.h"
#include "engine/core/application.h"
#include "engine/physics/circle_collider2d.h"
#include "game/audio/audio_player.h"
#include "game/common/coin_counter.h"
#include "game/common/scene_flow.h"
#include "game/common/warning_popup_base.h"
#include "kit/ads/ad_location_keyword.h"
#include "kit/ads/ad_services.h"

namespace game {

void Template39::Start() {
  Template::Start();
  engine::SceneObject* o = engine::SceneObject::Find("btn_play");
  PlayObj* p = o ? o->GetComponent<PlayObj>() : nullptr;
  if (!p) return;
  btnPlay = p;
  if (!p->GetComponent<engine::CircleCollider2D>())
    p->gameObject()->AddComponent<engine::CircleCollider2D>();
  const engine::Ref<Template39> self(this);
  // The handler holds an engine::Ref and tests it, so a tap that comes after the template is gone
  // does nothing.
  p->onClick = [self] {
    if (self) self->TryShowVideo();
  };
}

void Template39::Update() {
  Template::Update();
  if (state != STAT_SHOWING_AD) return;
  if (WimoWORKS::AdServices::state() == WimoWORKS::AdServices::STATE_SHOWING_AD) return;
  if (WimoWORKS::AdServices::ad_completed) {
    GiveReward();
    return;
  }
  // The video ended without completing: the music resumes and nothing is paid.
  if (engine::AudioSource* music = SceneFlow::Soundtrack()) music->UnPause();
  state = STAT_ENABLED;
}

void Template39::TryShowVideo() {
  if (state == STAT_ENABLED) ShowVideo();
}

void Template39::ShowVideo() {
  if (!ShowAd()) {
    engine::Debug::Log("Can't Display Rewarded Video Ad");
    return;
  }
  // Reached after an accepted show only, so a refused one leaves the music playing.
  if (engine::AudioSource* music = SceneFlow::Soundtrack()) music->Pause();
}

bool Template39::ShowAd() {
  if (WimoWORKS::AdServices::ShowAd(WimoWORKS::AdLocationKeyword(PLACEMENT))) {
    state = STAT_SHOWING_AD;
    return true;
  }
  if (WarningPopupBase* warning = WarningPopupBase::First()) warning->ShowWarning(true);
  state = STAT_ENABLED;
  return false;
}

void Template39::GiveReward() {
  CoinCounter* coins = CoinCounter::instance.get();
  // From the zero point the coin flies from the counter itself.
  if (coins) coins->AddCoins(rewardSize, engine::Vector3(0, 0, 0));
  const auto& sounds = AudioPlayer::defaultSounds();
  if (sounds && sounds->builderCheering)
    AudioPlayer::PlayAudioClip(sounds->builderCheering,
                               coins ? coins->CounterAudioSource() : nullptr, 1, false, false);
  if (engine::AudioSource* music = SceneFlow::Soundtrack()) music->UnPause();
  PlayTemplateEffect(PlayObj::Event::CLICK);
  state = STAT_ENABLED;
}

}  // namespace game
