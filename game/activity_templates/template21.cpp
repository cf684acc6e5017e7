/*
 * Ends the scene from a per-frame check of a countdown and of the Clickables still present, with
 * both timer setters doing no more than preparing the fields Update reads.
 */
#include "game/activity_templates/template21.h"

#include <charconv>

#include "engine/core/application.h"
#include "engine/core/time.h"
#include "game/activities/clickable.h"

namespace game {

void Template21::AddAutoEndTimer(float timer) {
  autoEnd = true;
  currentTimer = timer == 0 ? kDefaultTimer : timer;
}

void Template21::AddAutoEndTimerText(const std::string& timer) {
  float value = 0;
  const char* first = timer.data();
  const char* last = first + timer.size();
  const auto r = std::from_chars(first, last, value);
  // Empty text passes as 0 and so gets the default time. "2.5s" parses only up to the s, so it is
  // logged and the timer stays as it was.
  if (first != last && (r.ec != std::errc() || r.ptr != last)) {
    std::string message = "Template21: AddAutoEndTimer takes seconds, not \"";
    message += timer;
    message += '"';
    engine::Debug::LogError(message);
    return;
  }
  AddAutoEndTimer(value);
}

void Template21::Update() {
  Template::Update();
  if (state != STAT_ENABLED) return;
  if (autoEnd) currentTimer -= engine::Time::deltaTime();
  if (currentTimer <= 0 || !engine::SceneObject::FindObjectOfType<Clickable>())
    PlayEndAnimationsAndSounds();
}

}  // namespace game
