#pragma once
// A lock on a scene object (for example the way into a map branch), opened
// by watched rewarded ads at the placement "purchase_branch" (counted in
// saved data under `ad_lock_id`, unless `consumable`) or by coins.
//
// The direct children named "NONE", "AD", "COINS" and "LEVEL" are the
// visuals of each kind; only the one of `m_lockType` is shown. At creation
// an open lock hides its object; a shut one opens through `onUnlock`.
// TryUnlock is the method a button's click message calls (registered as a
// message). Coin locks store nothing: with `lock_after_playing` they are shut
// again at the next creation. Main thread.

#include <string>

#include "engine/core/event.h"
#include "engine/core/object.h"

namespace game {

class LockObject : public engine::Component {
 public:
  enum class LockType { NONE = 0, AD = 1, COINS = 3, LEVEL = 4 };

  // Run when the lock opens; a shut lock adds Unlock at creation.
  engine::Event<> onUnlock;
  bool consumable = false;
  LockType m_lockType = LockType::NONE;
  std::string ad_lock_id;
  std::string coin_lock_id;  // authoring; not used
  int price_coins = 0;
  int price_ads = 0;
  bool lock_after_playing = false;
  // Opened during play: animate rather than hide.
  bool play_unlock_animation = false;

  static const char* LockTypeName(LockType type);

  bool isLocked() const;
  void Unlock();
  void SetLockType(LockType type);
  void TryUnlock();
  void TryShowAd();
  bool TryPurchaseWithCoins();
  // The finished callback of the ad.
  void SetAdWatch(bool _success);

  void Awake() override;
  const char* TypeName() const override { return "LockObject"; }

 private:
  void UnlockChild(const char* child, const char* hidden, bool hide_background);
  engine::Subscription unlock_;
};

}  // namespace game
