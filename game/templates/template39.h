#pragma once
// The movie-theater scene's template: its play button ("btn_play") shows a
// rewarded video at the placement "movie_theater"; a video watched to the
// end pays `rewardSize` coins, flying from the counter itself, with a cheer.
// The music pauses while the video shows. Any number of videos may be
// watched; a refused show opens the scene's warning. Leaving the theater
// asks for no ad, and the counter's tap opens no get-coins popup here.
// Main thread.

#include "game/templates/template.h"

namespace game {

class Template39 : public Template {
 public:
  static constexpr int STAT_SHOWING_AD = 100;
  static constexpr int STAT_SHOWING_CROSS_PROMO = 101;
  static constexpr const char* PLACEMENT = "movie_theater";

  engine::Ref<PlayObj> btnPlay;
  int rewardSize = 200;

  void Start() override;
  void Update() override;
  const char* TypeName() const override { return "Template39"; }

 private:
  void TryShowVideo();
  void ShowVideo();
  bool ShowAd();
  void GiveReward();
};

}  // namespace game
