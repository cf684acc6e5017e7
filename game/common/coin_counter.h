#pragma once
// What the modules below the coin counter (templates, the game manager) know
// of it: the scene's counter and the coins earned in the current branch. The
// counter itself is game::CoinSystem (game/activities), which derives from this.

namespace engine {
class AudioSource;
}

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/static_reset.h"

namespace game {

class CoinCounter : public engine::Component {
 public:
  // The scene's single counter; a destroyed counter reads as empty.
  static inline engine::Ref<CoinCounter> instance;
  // Positive amounts earned since the map queue last changed.
  static inline float totalEarnedCoinsInBranch = 0;

  // Adds `value` coins (negative spends), a coin flying from `beginPos`
  // (world; the zero vector means the counter itself).
  virtual void AddCoins(int value, engine::Vector3 beginPos = {}) {
    (void)value;
    (void)beginPos;
  }
  // The source the counter plays its own sounds on; null before it woke.
  virtual engine::AudioSource* CounterAudioSource() const { return nullptr; }

  // Forgets both (tests).
  static void ResetStatics() {
    instance.reset();
    totalEarnedCoinsInBranch = 0;
  }
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&ResetStatics);
};

}  // namespace game
