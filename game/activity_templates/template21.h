#pragma once
// The tap scene: ends when no Clickable is left (a tapped one goes 0.1 s
// after the tap) or, once the scene has called AddAutoEndTimer, when that
// timer runs out. The timer only runs in STAT_ENABLED, so a pause holds it.

#include <string>

#include "game/templates/template.h"

namespace game {

class Template21 : public Template {
 public:
  static constexpr float kDefaultTimer = 4;

  bool autoEnd = false;
  float currentTimer = kDefaultTimer;  // seconds left

  // Starts the timer with `timer` seconds (4 for 0).
  void AddAutoEndTimer(float timer);
  // The scene-file form: the seconds as text.
  void AddAutoEndTimerText(const std::string& timer);
  void Update() override;
  const char* TypeName() const override { return "Template21"; }
};

}  // namespace game
