/*
 * Opens a lock by ad or by coins and shows the result on the object. TryUnlock picks the route by
 * kind; once the price is met, that route sets play_unlock_animation and then invokes onUnlock,
 * which reaches Unlock through the subscription made in Awake. The flag must come first, because
 * Unlock reads it to choose between animating and hiding.
 */
#include "game/activities/lock_object.h"

#include "engine/animation/animator.h"
#include "engine/render/sprite_renderer.h"
#include "game/activities/coin_system.h"
#include "kit/ads/ad_location.h"
#include "kit/ads/ad_services.h"
#include "kit/foundation/saved_data/saved_data.h"

namespace game {

// These strings are also the child names SetLockType looks for, so a change here must be matched
// in the scene objects.
const char* LockObject::LockTypeName(LockType type) {
  switch (type) {
    case LockType::NONE:
      return "NONE";
    case LockType::AD:
      return "AD";
    case LockType::COINS:
      return "COINS";
    case LockType::LEVEL:
      return "LEVEL";
  }
  return "";
}

void LockObject::Awake() {
  SetLockType(m_lockType);
  if (!isLocked()) {
    // This direct call does not invoke onUnlock, so its other subscribers hear nothing about a
    // lock that was open from the start.
    Unlock();
  } else {
    engine::Ref<LockObject> self(this);
    unlock_ = onUnlock.Subscribe([self] {
      if (self) self->Unlock();
    });
  }
}

void LockObject::SetLockType(LockType type) {
  m_lockType = type;
  const std::string wanted = LockTypeName(type);
  // Loops over a copy of the child list, so a change to the hierarchy during activation cannot
  // invalidate the iteration.
  for (engine::Transform* child : std::vector<engine::Transform*>(transform()->children()))
    child->gameObject()->SetActive(child->gameObject()->name() == wanted);
}

bool LockObject::isLocked() const {
  switch (m_lockType) {
    case LockType::COINS:
      return lock_after_playing;
    case LockType::AD:
      // With price_ads 3, a saved count of 2 is still shut and 3 is open; a price of 0 is open
      // from the start.
      return WimoWORKS::SavedData::GetInt(ad_lock_id, 0) < price_ads;
    default:
      // NONE and LEVEL always report shut, and Unlock ignores them too.
      return true;
  }
}

void LockObject::UnlockChild(const char* child, const char* hidden, bool hide_background) {
  engine::Transform* visual = transform()->Find(child);
  // Only a missing visual ends the method; the cart, background and price parts are each optional.
  if (!visual) return;
  if (engine::Transform* cart = visual->Find("cart"))
    if (auto* a = cart->GetComponent<engine::Animator>()) a->Play("consumable_unlock");
  if (hide_background)
    if (engine::Transform* bg = visual->Find("price_bg"))
      if (auto* sprite = bg->GetComponent<engine::SpriteRenderer>()) sprite->SetEnabled(false);
  if (engine::Transform* t = visual->Find(hidden)) t->gameObject()->SetActive(false);
}

void LockObject::Unlock() {
  if (m_lockType != LockType::COINS && m_lockType != LockType::AD) return;
  if (!play_unlock_animation) {
    gameObject()->SetActive(false);
    return;
  }
  if (m_lockType == LockType::COINS)
    UnlockChild("COINS", "price_text", true);
  else
    UnlockChild("AD", "ad-simple", false);
}

void LockObject::TryUnlock() {
  if (m_lockType == LockType::AD)
    TryShowAd();
  else if (m_lockType == LockType::COINS)
    TryPurchaseWithCoins();
}

void LockObject::TryShowAd() {
  engine::Ref<LockObject> self(this);
  WimoWORKS::AdServices::ShowAd(WimoWORKS::AdLocation::KEYWORD_PURCHASE_BRANCH,
                                [self](bool success) {
                                  if (self) self->SetAdWatch(success);
                                });
}

bool LockObject::TryPurchaseWithCoins() {
  CoinSystem* counter = CoinSystem::Current();
  // onUnlock runs only after the payment has succeeded; a refused payment leads to the popup and
  // false.
  if (counter && counter->TryPayingCoins(price_coins)) {
    play_unlock_animation = true;
    onUnlock.Invoke();
    return true;
  }
  if (counter) counter->ShowGetCoinsPopup();
  return false;
}

void LockObject::SetAdWatch(bool _success) {
  if (!_success) return;
  const int count = WimoWORKS::SavedData::GetInt(ad_lock_id, 0) + 1;
  if (count < price_ads) {
    if (!consumable) WimoWORKS::SavedData::SetInt(ad_lock_id, count);
    return;
  }
  // The count is stored before onUnlock runs, so a subscriber asking isLocked already sees the
  // lock open. With price_ads 3, the first two ads only raise the count and the third gets here.
  if (!consumable) WimoWORKS::SavedData::SetInt(ad_lock_id, count);
  play_unlock_animation = true;
  onUnlock.Invoke();
}

}  // namespace game
