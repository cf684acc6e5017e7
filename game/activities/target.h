#pragma once
// A spot that drag pieces snap onto: drawn fully transparent in play, taken
// by one piece unless it accepts several. It matches the pieces that show
// the same sprite as its sprite renderer.

#include "engine/core/object.h"

namespace game {

class Target : public engine::Component {
 public:
  bool targetAcceptsMultipleObjects = false;
  bool spotTaken = false;

  bool IsSpotTaken() const { return spotTaken; }
  void TakeSpot() {
    if (!targetAcceptsMultipleObjects) spotTaken = true;
  }
  void FreeSpot() { spotTaken = false; }

  void Start() override;
  const char* TypeName() const override { return "Target"; }
};

}  // namespace game
