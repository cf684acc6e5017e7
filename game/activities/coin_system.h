#pragma once
// The scene's coin counter. Only what the scene flow uses so far: the
// instance of the scene (absent in a scene without a counter) and the coins
// earned in the current branch, which the map queue resets. Balance, payments
// and the flying coins come later.

#include "engine/core/object.h"
#include "engine/core/static_reset.h"

namespace game {

class CoinSystem : public engine::Component {
 public:
  // Back to the state at process start (registered for the test world).
  static void Reset() {
    instance = {};
    totalEarnedCoinsInBranch = 0;
  }
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);
  static inline engine::Ref<CoinSystem> instance;
  // Positive amounts earned since the last map scene.
  static inline int totalEarnedCoinsInBranch = 0;

  void Awake() override { instance = this; }
  void OnDestroy() override {
    if (instance.get() == this) instance.reset();
  }
  const char* TypeName() const override { return "CoinSystem"; }
};

}  // namespace game
