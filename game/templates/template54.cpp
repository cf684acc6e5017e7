/*
 * Runs a state machine, one step per frame, that counts a number up, waits for input and leaves.
 * CheckSkip has to run before Start, which does nothing in STAT_SKIP. Update goes from
 * STAT_ENABLED through the count to STAT_WAITING_INPUT; from there a tap on the double button
 * leads through the video to the second count, the end animation and STAT_FINISHED. The counting
 * states change only what is displayed, while OnVideoEnded pays the coins.
 */
#include "game/templates/template54.h"

#include <cmath>
#include <string>

#include "engine/animation/animator.h"
#include "engine/animation/skeleton_animation_state.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/resources.h"
#include "game/common/coin_counter.h"
#include "game/common/scene_flow.h"
#include "game/common/warning_popup_base.h"
#include "game/templates/amount_text.h"
#include "kit/ads/ad_location_keyword.h"
#include "kit/ads/ad_services.h"
#include "kit/foundation/app_config/app_config.h"

namespace game {

using engine::SceneObject;
using WimoWORKS::AdServices;

namespace {

// The first object of that name, active or not.
SceneObject* FindAny(const char* name) {
  for (SceneObject* o : SceneObject::All(true))
    if (o->name() == name) return o;
  return nullptr;
}

engine::SkeletonAnimationState* StateOf(const engine::Ref<engine::SkeletonAnimation>& s) {
  engine::SkeletonAnimation* a = s.get();
  return a ? a->state() : nullptr;
}

// A clip, then another looping after it.
void PlayThenLoop(engine::SkeletonAnimationState* s, const char* first, const char* loop) {
  if (!s) return;
  s->SetAnimation(0, first, false);
  s->AddAnimation(0, loop, true, 0);
}

bool RewardedAdsConfigured() {
  // No configuration applied reads as disabled.
  return WimoWORKS::AppConfig::settings && WimoWORKS::AppConfig::settings->rewarded_ads_enabled;
}

}  // namespace

void Template54::CheckSkip() {
  if (AdServices::state() != AdServices::STATE_DISABLED) return;
  SceneFlow::ForceOverlayAlpha(1);
  SetObjectsActive(false);
  state = STAT_SKIP;
}

void Template54::Start() {
  // The return also leaves out Template::Start, so a skipped screen looks up no objects, loads no
  // sounds and sets no handlers here.
  if (state == STAT_SKIP) return;
  Template::Start();
  if (SceneObject* o = FindAny("btn_next")) btnNext = o->GetComponent<PlayObj>();
  if (SceneObject* o = FindAny("btn_double_coins")) {
    btnDoubleCoins = o->GetComponent<PlayObj>();
    skeletonBtn2xCoins = o->GetComponent<engine::SkeletonAnimation>();
    // Offered once the count-up ends.
    o->SetActive(false);
  }
  if (SceneObject* o = FindAny("earned_coins_amount"))
    earnedCoinsAmountText = o->GetComponent<engine::WorldText>();
  if (SceneObject* o = FindAny("collectCoinsPicture"))
    skeletonCollectCoinsPicture = o->GetComponent<engine::SkeletonAnimation>();
  if (SceneObject* o = FindAny("starAward"))
    skeletonStarAward = o->GetComponent<engine::SkeletonAnimation>();
  earningsBg = FindAny("earnings_bg");
  // With a mix of 0 the change from idle to idle is a cut, without blending.
  if (engine::SkeletonAnimationState* s = StateOf(skeletonCollectCoinsPicture))
    if (s->data()) s->data()->SetMix("idle", "idle", 0);

  totalCoinsEarned = CoinCounter::totalEarnedCoinsInBranch;
  currentCoinAmount = 0;
  // Both counts advance by a fixed amount per frame, not by time. For 260 coins coinIncrement is 2
  // and doubledCoinsIncrement about 2.016, so the first count takes 130 frames and the second 129.
  doubledCoinsIncrement = totalCoinsEarned / 129;
  coinIncrement = totalCoinsEarned / 130;

  rewardAppearSound = engine::Resources::Load<engine::AudioClip>("Builder_Earnings_Reward_Appear");
  earningsCoinsMonoSound =
      engine::Resources::Load<engine::AudioClip>("Builder_Earnings_Coins_Mono");
  earningsCountingScoreSound =
      engine::Resources::Load<engine::AudioClip>("Builder_Earnings_Counting_Score");
  earningsSparkleSound = engine::Resources::Load<engine::AudioClip>("Builder_Earnings_Sparkle");
  PlaySound(rewardAppearSound);
  PlaySound(earningsCoinsMonoSound);

  // Next and home leave at once, in any state, without an end sequence.
  for (PlayObj* b : {btnHome.get(), btnNext.get()})
    if (b) b->onClick = [] { SceneFlow::LoadNextScene(); };
  const engine::Ref<Template54> self(this);
  if (PlayObj* b = btnDoubleCoins.get())
    b->onClick = [self] {
      if (self) self->OnDoubleCoinsClick();
    };
}

void Template54::Update() {
  Template::Update();
  switch (state) {
    case STAT_ENABLED: {
      ShowAmount(currentCoinAmount);
      if (!introPlayed) PlayIntro();
      engine::Animator* bg = BgAnimator();
      // Counting begins when the background's current state has played through once. With no
      // Animator on earnings_bg the screen stays in this state; CheckTemplateScene reports a scene
      // that lacks it.
      if (bg && bg->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1) {
        state = STAT_COUNTING_COINS;
        PlaySound(earningsCountingScoreSound);
      }
      break;
    }
    case STAT_COUNTING_COINS: {
      currentCoinAmount += coinIncrement;
      const float c = std::ceil(currentCoinAmount);
      // The limit lies one increment below the total, so the last step shows the exact total and
      // not a rounded value past it. For 260 coins the limit is 258: frame 129 reaches 258 and
      // goes on, frame 130 reaches 260 and ends the count.
      if (c > totalCoinsEarned - coinIncrement) {
        ShowAmount(totalCoinsEarned);
        if (RewardedAdsConfigured()) {
          if (PlayObj* b = btnDoubleCoins.get()) b->gameObject()->SetActive(true);
          if (engine::SkeletonAnimationState* s = StateOf(skeletonBtn2xCoins)) {
            s->SetAnimation(0, "start", false);
            if (!buttonLoopQueued) s->AddAnimation(0, "idle", true, 0);
            buttonLoopQueued = true;
          }
        }
        state = STAT_WAITING_INPUT;
      } else {
        ShowAmount(c);
      }
      break;
    }
    case STAT_SHOWING_VIDEO_AD:
      // Nothing moves while the video shows. Afterwards ad_completed tells a finished video from
      // one that was broken off, which goes back to waiting.
      if (AdServices::state() == AdServices::STATE_SHOWING_AD) break;
      if (AdServices::ad_completed)
        OnVideoEnded();
      else
        state = STAT_WAITING_INPUT;
      break;
    case STAT_DOUBLING_COINS: {
      currentCoinAmount += doubledCoinsIncrement;
      const float c = std::ceil(currentCoinAmount);
      // This count goes on from the total to its double. For 260 coins the limit is 2 * 260 - 2 =
      // 518, and the frame that passes it shows 520 exactly.
      if (c > 2 * totalCoinsEarned - coinIncrement) {
        if (engine::Animator* bg = BgAnimator()) bg->Play(BG_END_STATE);
        ShowAmount(2 * totalCoinsEarned);
        PlaySound(earningsSparkleSound);
        state = STAT_END_ANIMATION;
      } else {
        ShowAmount(c);
      }
      break;
    }
    case STAT_END_ANIMATION: {
      engine::Animator* bg = BgAnimator();
      if (!bg) break;
      const engine::AnimatorStateInfo info = bg->GetCurrentAnimatorStateInfo(0);
      // The name test is needed because the state played before has also passed normalizedTime 1;
      // without it the screen could leave before the end animation has run.
      if (info.IsName(BG_END_STATE) && info.normalizedTime >= 1) {
        SceneFlow::LoadNextScene();
        // Keeps the next frame from asking for the next scene again.
        state = STAT_FINISHED;
      }
      break;
    }
    default:
      break;
  }
}

void Template54::PlayIntro() {
  introPlayed = true;
  PlayThenLoop(StateOf(skeletonCollectCoinsPicture), "start", "idle");
  if (engine::SkeletonAnimationState* s = StateOf(skeletonStarAward))
    s->SetAnimation(0, "start", false);
}

void Template54::OnVideoEnded() {
  // The flag lives in AdServices, not in this screen, so it is cleared once read; otherwise a
  // later show could be taken for completed.
  AdServices::ad_completed = false;
  if (PlayObj* b = btnDoubleCoins.get()) b->gameObject()->SetActive(false);
  if (engine::SkeletonAnimationState* s = StateOf(skeletonStarAward)) {
    s->SetAnimation(0, "idle", false);
    s->AddAnimation(0, "end", false, 0);
  }
  if (engine::SkeletonAnimationState* s = StateOf(skeletonBtn2xCoins))
    s->AddAnimation(0, "end", false, 0);
  PlaySound(rewardAppearSound);
  PlaySound(earningsCoinsMonoSound);
  // The doubling is paid as soon as the video is confirmed, so leaving
  // during the count-up cannot lose it.
  if (!doublingPaid) {
    if (CoinCounter* coins = CoinCounter::instance.get())
      coins->AddCoins(static_cast<int>(totalCoinsEarned), transform()->position());
    doublingPaid = true;
  }
  state = STAT_DOUBLING_COINS;
}

void Template54::OnDoubleCoinsClick() {
  // Taps during a count, a video or the end animation are ignored, so a second video cannot be
  // started over them.
  if (state != STAT_WAITING_INPUT) return;
  const WimoWORKS::AdLocationKeyword placement(DOUBLE_COINS_PLACEMENT);
  if (AdServices::CanShowAd(placement, true)) {
    state = STAT_SHOWING_VIDEO_AD;
    if (!AdServices::ShowAd(placement)) {
      if (WarningPopupBase* warning = WarningPopupBase::First()) warning->ShowWarning(true);
      // The intro plays again and the count comes back to waiting.
      state = STAT_ENABLED;
      // Lets STAT_ENABLED play the intro once more. currentCoinAmount is not reset, so the count
      // passes its limit on its first frame and the screen is soon waiting again.
      introPlayed = false;
    }
    return;
  }
  // The state is still STAT_WAITING_INPUT here, so the button can be tapped again.
  if (WarningPopupBase* warning = WarningPopupBase::First()) warning->ShowWarning(true);
}

bool Template54::ShowAd() {
  return AdServices::ShowAd(WimoWORKS::AdLocationKeyword(REWARD_COINS_PLACEMENT));
}

engine::Animator* Template54::BgAnimator() const {
  SceneObject* o = earningsBg.get();
  return o ? o->GetComponent<engine::Animator>() : nullptr;
}

// A new source for each call lets sounds overlap: Start plays two clips in a row, and on one
// shared source the second would take the place of the first. A clip that did not load is passed
// over.
void Template54::PlaySound(const std::shared_ptr<engine::AudioClip>& clip) {
  if (!clip) return;
  auto* source = gameObject()->AddComponent<engine::AudioSource>();
  source->clip = clip;
  source->loop = false;
  source->Play();
}

void Template54::ShowAmount(float amount) {
  if (engine::WorldText* text = earnedCoinsAmountText.get()) text->text = FormatAmount(amount);
}

}  // namespace game
