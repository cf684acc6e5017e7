#include "game/activities/popup_get_coins.h"

namespace game {

void PopupGetCoins::Awake() {
  if (!animator) animator = GetComponent<engine::Animator>();
}

}  // namespace game
