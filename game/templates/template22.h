#pragma once
// The story scene's template: a scene that plays and then ends on a timer,
// or, when one of its play objects narrates (an end sound with the end
// check), once every tracked sound has stopped. A "btn_next" button, when the
// scene has one, is shown instead of ending: when the timer runs out or the
// sounds have stopped, and its tap runs the end sequence. "btn_skip" is
// hidden. Main thread.

#include "game/templates/template.h"

namespace game {

class Template22 : public Template {
 public:
  static constexpr int STAT_WAIT_FOR_TIMER_END = 100;
  static constexpr int STAT_WAIT_FOR_SOUND_END = 101;

  engine::Ref<PlayObj> nextButton;
  engine::Ref<PlayObj> skipButton;
  // Authoring: seconds before the scene ends (or its next button shows).
  float sceneTimer = 0;

  void Start() override;
  void Update() override;

  const char* TypeName() const override { return "Template22"; }

 private:
  void ShowNextButton();
};

}  // namespace game
