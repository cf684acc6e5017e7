/*
 * Passes its start on to the scene's current coin counter, doing nothing when there is none.
 */
#include "game/activities/coin_system_positioner.h"

#include "game/activities/coin_system.h"

namespace game {

void CoinSystemPositioner::Start() {
  if (!setToCenterOnStart) return;
  if (CoinSystem* coins = CoinSystem::Current()) coins->CenterCoinSysyem();
}

}  // namespace game
