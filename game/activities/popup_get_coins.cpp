/*
 * Steps a small state machine once per frame: button callbacks change `state` or close the popup,
 * and Update does the waiting by polling the ad services and the animator. A watch tap leads from
 * ENABLED through SHOW_AD and SHOWING_AD to ENABLE_TOUCHES when the ad was completed, or back to
 * ENABLED when it was not. Start has to run before the coins can play, since it takes
 * `animationState` and subscribes to its Complete event. After a paid ad with a coin animation,
 * that event clears `isActive` once the "end" clip finishes.
 */
#include "game/activities/popup_get_coins.h"

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "game/activities/coin_system.h"
#include "game/activities/default_sound.h"
#include "game/activities/warning_popup.h"
#include "game/common/scroll_view_item_base.h"
#include "game/objects/play_obj.h"
#include "kit/ads/ad_location.h"
#include "kit/ads/ad_services.h"

namespace game {

using WimoWORKS::AdLocation;
using WimoWORKS::AdServices;

void PopupGetCoins::Awake() {
  if (!animator) animator = GetComponent<engine::Animator>();
}

void PopupGetCoins::Start() {
  // Without rewarded ads there is nothing to offer; the set-up still runs.
  if (AdServices::state() == AdServices::STATE_DISABLED) gameObject()->SetActive(false);
  // The callbacks below hold this ref and test it before use, so a call that finds it empty does
  // nothing.
  engine::Ref<PopupGetCoins> self(this);
  if (Button* b = btnWatchAd.get())
    b->onClick = [self] {
      if (self) self->OnButtonWatchAdClick();
    };
  if (Button* b = btnClose.get())
    b->onClick = [self] {
      if (self) self->OnButtonCloseClick();
    };
  state = GameState::ENABLED;
  if (engine::SkeletonAnimation* sk = skeletonAnimation.get()) {
    if (!sk->valid()) sk->Initialize(false);
    animationState = sk->state();
  }
  // Needs `animationState` from the step above; without it the call returns at once and the coins
  // are left as they are.
  HideCoinsAnimation();
  if (animationState) {
    complete_ = animationState->Complete.Subscribe([self](engine::TrackEntry&) {
      PopupGetCoins* popup = self.get();
      // Complete is raised for "start" and "loop" as well, so the clip name is checked before the
      // popup is treated as finished.
      if (!popup || popup->CoinsClip() != "end") return;
      if (popup->isActive) popup->PlayAnimation("get_coins_hidden");
      popup->isActive = false;
    });
  }
  popupBounds = gameObject()->AddComponent<engine::BoxCollider2D>();
}

std::string PopupGetCoins::CoinsClip() const {
  if (!animationState || !skeletonAnimation) return {};
  auto current = animationState->GetCurrent(0);
  return current ? current->animation_name : std::string();
}

void PopupGetCoins::PlayAnimation(const std::string& animation) {
  if (engine::Animator* a = animator.get()) a->Play(animation);
}

void PopupGetCoins::HideCoinsAnimation() {
  if (!animationState || !skeletonAnimation) return;
  // Moving the track time to the clip's end shows its last pose at once instead of playing it.
  if (auto entry = animationState->SetAnimation(0, "end", false))
    entry->track_time = entry->animation_end;
}

void PopupGetCoins::PlayClick() {
  if (CoinSystem* counter = CoinSystem::Current())
    PlayDefaultSound(counter->audioSource.get(), &ScriptableDefaultSounds::builderClick);
}

void PopupGetCoins::OnButtonWatchAdClick() {
  if (!isActive) return;
  state = GameState::SHOW_AD;
  PlayClick();
}

void PopupGetCoins::OnButtonCloseClick() {
  if (!isActive) return;
  PlayClick();
  ClosePopup();
}

void PopupGetCoins::ClosePopup() {
  PlayAnimation("get_coins_close");
  // Cleared before the coins are put on "end": a Complete raised for that clip then finds the
  // popup inactive and does not play "get_coins_hidden" over the closing animation.
  isActive = false;
  HideCoinsAnimation();
  state = GameState::ENABLE_TOUCHES;
}

bool PopupGetCoins::OpeningHalfDone() const {
  engine::Animator* a = animator.get();
  if (!a) return false;
  const engine::AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
  // True just while "get_coins_show" is the current state: at time 0.5 it is still false, at 0.6
  // true, and false again once another animation has taken over.
  return info.IsName("get_coins_show") && info.normalizedTime > 0.5f;
}

void PopupGetCoins::CLickOutsidePopup() {
  if (!OpeningHalfDone() || !engine::Input::GetMouseButtonDown(0)) return;
  engine::BoxCollider2D* box = popupBounds.get();
  engine::Camera* cam = engine::Camera::main();
  if (!box || !cam) return;
  const engine::Vector3 p = cam->ScreenToWorldPoint(engine::Input::mousePosition());
  const engine::Bounds b = box->bounds();
  // Depth is ignored and the comparisons are strict, so a tap exactly on the border counts as
  // outside and closes the popup.
  const bool inside = p.x > b.min().x && p.x < b.max().x && p.y > b.min().y && p.y < b.max().y;
  if (!inside) ClosePopup();
}

void PopupGetCoins::Update() {
  switch (state) {
    case GameState::SHOW_AD:
      // When no ad starts, the state falls back to ENABLED and the button can be tapped again.
      state = ShowRewardedAdOrWarn(AdLocation::KEYWORD_NOT_ENOUGH_COINS) ? GameState::SHOWING_AD : GameState::ENABLED;
      break;
    case GameState::SHOWING_AD:
      if (AdServices::state() == AdServices::STATE_SHOWING_AD) break;
      if (AdServices::ad_completed) {
        PlayAnimation("get_coins_hide");
        if (animationState && skeletonAnimation)
          animationState->SetAnimation(0, "end", false);
        else
          isActive = false;  // no coins to finish: nothing else would close it
        if (CoinSystem* counter = CoinSystem::Current()) {
          const engine::Vector3 from =
              btnWatchAd ? btnWatchAd->transform()->position() : transform()->position();
          counter->AddCoins(REWARD_COINS, from);
        }
        // Cleared once the reward is paid, so that the same completion cannot pay again after a
        // later ad.
        AdServices::ad_completed = false;
        state = GameState::ENABLE_TOUCHES;
      } else {
        state = GameState::ENABLED;
      }
      break;
    case GameState::ENABLED: {
      const std::string clip = CoinsClip();
      // The clip test keeps "start" from being restarted on each frame: the first pass finds "end"
      // and sets "start", the following ones find "start" or "loop" and leave the track alone.
      if (isActive && animationState && clip != "start" && clip != "loop" && OpeningHalfDone()) {
        animationState->SetAnimation(0, "start", false);
        animationState->AddAnimation(0, "loop", false, 0);
      }
      CLickOutsidePopup();
      break;
    }
    case GameState::ENABLE_TOUCHES: {
      bool done = true;
      if (engine::Animator* a = animator.get()) {
        const engine::AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
        // The name test matters because "get_coins_show" may itself be past its half: input
        // returns when a different animation is current and over 0.5, for example
        // "get_coins_close" at 0.6.
        done = !info.IsName("get_coins_show") && info.normalizedTime > 0.5f;
      }
      if (!done) break;
      state = GameState::ENABLED;
      for (ScrollViewItemBase* item : engine::SceneObject::FindObjectsOfType<ScrollViewItemBase>())
        item->inputAllowed = true;
      for (PlayObj* p : engine::SceneObject::FindObjectsOfType<PlayObj>()) p->inputAllowed = true;
      break;
    }
    default:
      break;
  }
}

}  // namespace game
