#pragma once
// The earnings screen, which closes a branch of the map: it counts up the
// coins earned in the branch (about 130 frames) and then offers to double
// them with a rewarded video ("double_coins"; the button only while the
// configuration enables rewarded ads). A completed video pays the branch
// total once more, at once, and the screen counts on to twice the total,
// plays the background's "earnings_bg_end" and leaves. The next and home
// buttons leave at once in any state. Skipped while the ad services are
// disabled. Main thread.

#include <memory>

#include "engine/animation/animator.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/audio/audio_clip.h"
#include "engine/ui/world_text.h"
#include "game/templates/template.h"

namespace game {

class Template54 : public Template {
 public:
  static constexpr int STAT_COUNTING_COINS = 100;
  static constexpr int STAT_WAITING_INPUT = 101;
  static constexpr int STAT_DOUBLING_COINS = 102;
  static constexpr int STAT_FINISHED = 103;
  static constexpr int STAT_END_ANIMATION = 104;
  static constexpr const char* DOUBLE_COINS_PLACEMENT = "double_coins";
  static constexpr const char* REWARD_COINS_PLACEMENT = "reward_coins";
  static constexpr const char* BG_END_STATE = "earnings_bg_end";

  engine::Ref<PlayObj> btnNext;
  engine::Ref<PlayObj> btnDoubleCoins;
  engine::Ref<engine::WorldText> earnedCoinsAmountText;
  engine::Ref<engine::SkeletonAnimation> skeletonCollectCoinsPicture;
  engine::Ref<engine::SkeletonAnimation> skeletonStarAward;
  engine::Ref<engine::SkeletonAnimation> skeletonBtn2xCoins;
  engine::Ref<engine::SceneObject> earningsBg;
  std::shared_ptr<engine::AudioClip> rewardAppearSound;
  std::shared_ptr<engine::AudioClip> earningsCoinsMonoSound;
  std::shared_ptr<engine::AudioClip> earningsCountingScoreSound;
  std::shared_ptr<engine::AudioClip> earningsSparkleSound;
  float totalCoinsEarned = 0;
  float currentCoinAmount = 0;
  float doubledCoinsIncrement = 0;
  float coinIncrement = 0;
  // The doubling was paid (once, when the completed video is confirmed).
  bool doublingPaid = false;

  void CheckSkip() override;
  void Start() override;
  void Update() override;
  const char* TypeName() const override { return "Template54"; }

 private:
  void PlaySound(const std::shared_ptr<engine::AudioClip>& clip);
  void OnDoubleCoinsClick();
  // Nothing calls it; kept for scenes that offer the reward placement.
  bool ShowAd();
  void ShowAmount(float amount);
  engine::Animator* BgAnimator() const;
  void PlayIntro();
  void OnVideoEnded();
  bool introPlayed = false;
  bool buttonLoopQueued = false;
};

}  // namespace game
