#include "game/templates/template.h"

namespace game {

void Template::PlayEndAnimationsAndSounds() {
  state = STAT_TIMEOUT;
}

void Template::Awake() {
  activeInstance = this;
}

void Template::OnDestroy() {
  if (activeInstance.get() == this) activeInstance.reset();
}

}  // namespace game
