#pragma once
// Centres the coin counter horizontally at the first frame.

#include "engine/core/object.h"

namespace game {

class CoinSystemPositioner : public engine::Component {
 public:
  bool setToCenterOnStart = true;

  void Start() override;
  const char* TypeName() const override { return "CoinSystemPositioner"; }
};

}  // namespace game
