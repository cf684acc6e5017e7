#pragma once
// The daily-bonus scene's template: seven reward cards ("rw1" to "rw7"), one
// per day of a streak of calendar days (UTC) in a row. Today's card pulses
// and pays the coins printed on it once, then shows its mark; a later visit on the day of a
// collection skips the scene. A missed day restarts the streak at card 1,
// and card 7 repeats once reached. Only a collection saves the streak
// ("DaysInARow", "NextDay"). The counter's tap opens no get-coins popup here.
// Main thread.

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "game/templates/template.h"

namespace game {

class Template32 : public Template {
 public:
  static constexpr const char* DAYS_IN_A_ROW_KEY = "DaysInARow";
  static constexpr const char* NEXT_DAY_KEY = "NextDay";
  static constexpr int kCards = 7;

  std::shared_ptr<engine::AudioClip> collectSound;
  engine::Ref<PlayObj> btnCollect;
  engine::Ref<PlayObj> rewardCard;
  engine::Ref<engine::AudioSource> audioSource;
  // The streak day, 1 to 7.
  int daysInRow = 0;
  // Whole days since 1970-01-01 UTC on which the next bonus is due.
  int nextDay = 0;
  bool dailyBonusCollected = false;

  // Whole days from 1970-01-01 00:00 UTC to now, by the engine's clock.
  static int Today();

  void CheckSkip() override;
  void Start() override;
  void Update() override;
  const char* TypeName() const override { return "Template32"; }

 private:
  void CheckIfRewardsIsCollected();
  void AddIdleAnimation(PlayObj* card);
  void CollectMoney();
  void OnCollectReward();
};

}  // namespace game
