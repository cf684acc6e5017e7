#pragma once
// The get-coins popup ("gui_get_coins"): offers 200 coins for a rewarded ad
// at the placement "not_enough_coins".
//
// Others open it by playing "get_coins_show" on `animator`, showing
// `btnWatchAd` and setting `isActive`, and wait until `isActive` is clear.
// The watch-ad button asks the ad services for an ad (without a finished
// callback: the popup polls `AdServices::state` until it leaves 4, then reads
// and clears `AdServices::ad_completed`); a completed ad pays 200 coins
// flying from the button. The close button, a tap outside the popup once the
// opening animation is half done, or a completed ad close it; input goes
// back to the scene's play objects and item cells once the closing animation
// is half done. Without an animator the popup counts as closed at once.
// Main thread.

#include "engine/animation/animator.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider2d.h"
#include "game/objects/button.h"

namespace game {

class PopupGetCoins : public engine::Component {
 public:
  enum class GameState {
    POPUP_BUY = 0,        // never set
    POPUP_GET_MONEY = 1,  // never set
    SHOW_AD = 2,
    SHOWING_AD = 3,
    ENABLED = 4,
    ENABLE_TOUCHES = 5,
  };
  static constexpr int REWARD_COINS = 200;

  GameState state = GameState::ENABLED;
  // The coins' skeletal animation ("start", "loop", "end"); authoring.
  engine::Ref<engine::SkeletonAnimation> skeletonAnimation;
  engine::Ref<engine::Animator> animator;
  bool isActive = false;
  engine::Ref<Button> btnWatchAd;
  engine::Ref<Button> btnClose;
  // The coins' playback state, taken at the first frame.
  engine::SkeletonAnimationState* animationState = nullptr;
  // The popup's area, added at the first frame.
  engine::Ref<engine::BoxCollider2D> popupBounds;

  void PlayAnimation(const std::string& animation);
  void OnButtonWatchAdClick();
  void OnButtonCloseClick();
  void ClosePopup();
  void HideCoinsAnimation();

  void Awake() override;
  void Start() override;
  void Update() override;
  const char* TypeName() const override { return "PopupGetCoins"; }

 private:
  // Past half of "get_coins_show".
  bool OpeningHalfDone() const;
  void CLickOutsidePopup();
  void PlayClick();
  std::string CoinsClip() const;
  engine::Subscription complete_;
};

}  // namespace game
