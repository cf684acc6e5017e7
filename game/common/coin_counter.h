#pragma once
// What the modules below the coin counter (templates, the game manager) know
// of it: the scene's counter and the coins earned in the current branch. The
// counter itself is game::CoinSystem (game/activities), which derives from this.

#include "engine/core/object.h"
#include "engine/core/static_reset.h"

namespace game {

class CoinCounter : public engine::Component {
 public:
  // The scene's single counter; a destroyed counter reads as empty.
  static inline engine::Ref<CoinCounter> instance;
  // Positive amounts earned since the map queue last changed.
  static inline float totalEarnedCoinsInBranch = 0;

  // Forgets both (tests).
  static void ResetStatics() {
    instance.reset();
    totalEarnedCoinsInBranch = 0;
  }
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&ResetStatics);
};

}  // namespace game
