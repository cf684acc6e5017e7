#pragma once
// The lock of a hand-held tool or crayon: a coin badge with the price, or an
// ad badge. Paying the price, or a rewarded ad at "tool_unlock", opens it.
//
// The tool calls IsLocked on each release: true means the tap does not act
// (the lock was shut, even when this tap has just paid for it); the tool
// then waits until `state` is ENABLED and reads (and clears) `purchaseMade`
// to store the unlock. A coin lock without enough coins opens the scene's
// get-coins popup (scene input is not blocked on this path); an ad lock asks
// the ad services without a finished callback and polls `AdServices::state`
// until it leaves 4, then reads and clears `AdServices::ad_completed`.
// RemoveLock opens the lock whatever its kind, each badge playing its unlock
// animation (or hidden). Main thread.

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/activities/default_sound.h"
#include "game/common/tool_lock_base.h"

namespace game {

class PlayObj;
class PopupGetCoins;

class ToolLock : public ToolLockBase {
 public:
  enum class GameState {
    POPUP_GET_MONEY = 0,  // waiting for the get-coins popup to close
    SHOW_AD = 1,          // an ad is to be requested
    SHOWING_AD = 2,
    ENABLED = 3,  // idle
  };
  // Local scales of the badges made by InitItemLock.
  static constexpr engine::Vector3 COIN_BADGE_SCALE{0.385f, 0.385f, 0.7f};
  static constexpr engine::Vector3 AD_BADGE_SCALE{0.55f, 0.55f, 1};
  static constexpr int PRICE_SORTING_ORDER = 3;

  GameState state = GameState::ENABLED;
  engine::Ref<PopupGetCoins> getCoinsPopup;
  // The coin badge (with a child "priceText") and the ad badge.
  engine::Ref<engine::SceneObject> coinLock;
  engine::Ref<engine::SceneObject> adLock;
  bool purchaseMade = false;
  engine::Ref<PlayObj> playObj;
  engine::Vector3 lockOffset;
  bool inactiveAfterUnlock = false;  // authoring; no effect

  // Puts the play object under a holder named after it and adds the badge
  // of its lock (coin badge when it has a price, else ad badge).
  void InitItemLock(PlayObj* obj);
  bool IsLocked();
  bool IsEnaughCoins() const;
  void RemoveLock();
  void UpdatePosition() override;

  void Awake() override;
  void Start() override;
  void Update() override;
  const char* TypeName() const override { return "ToolLock"; }

 private:
  void PlaySound(DefaultSound which);
};

}  // namespace game
