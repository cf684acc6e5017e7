#pragma once
// The get-coins popup ("gui_get_coins"). Only the members the coin counter
// opens it with so far: its animator, the watch-ad button and whether it is
// open. Closing it (which gives input back to the scene) comes later.

#include "engine/animation/animator.h"
#include "engine/core/object.h"
#include "game/objects/button.h"

namespace game {

class PopupGetCoins : public engine::Component {
 public:
  engine::Ref<engine::Animator> animator;
  bool isActive = false;
  engine::Ref<Button> btnWatchAd;
  engine::Ref<Button> btnClose;

  void Awake() override;
  const char* TypeName() const override { return "PopupGetCoins"; }
};

}  // namespace game
