/*
 * Opens a tool's lock for coins or an ad. A tap enters through IsLocked, which either pays at once
 * or sets a waiting state, and Update brings the waiting states back to ENABLED. Whether the lock
 * is shut is held in the play object's `lockedWithCoins` and `lockedWithAd`; the badges only show
 * it. RemoveLock clears both fields, and its callers raise `purchaseMade`, which stays set until
 * the tool clears it.
 */
#include "game/activities/tool_lock.h"

#include <string>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/application.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/resources.h"
#include "engine/ui/world_text.h"
#include "game/activities/coin_system.h"
#include "game/activities/locks_prefabs.h"
#include "game/activities/popup_get_coins.h"
#include "game/activities/warning_popup.h"
#include "game/objects/play_obj.h"
#include "kit/ads/ad_location.h"
#include "kit/ads/ad_services.h"

namespace game {

using WimoWORKS::AdLocation;
using WimoWORKS::AdServices;

namespace {

// Plays `state` on the badge's animator, or hides a badge that has none.
void AnimateOrHide(engine::SceneObject* badge, const std::string& state) {
  if (!badge) return;
  if (auto* a = badge->GetComponent<engine::Animator>())
    a->Play(state);
  else
    badge->SetActive(false);
}

// Returns null without a prefab or an instance, so callers test the result. The local pose is set
// after parenting, which puts the badge at the holder's origin whatever pose the prefab has.
engine::SceneObject* MakeBadge(const std::shared_ptr<engine::Prefab>& prefab,
                               engine::Transform* holder, const char* name, engine::Vector3 scale) {
  if (!prefab) return nullptr;
  engine::SceneObject* badge = engine::Instantiate(*prefab, holder);
  if (!badge) return nullptr;
  badge->SetName(name);
  engine::Transform* t = badge->transform();
  t->SetLocalPosition({0, 0, 0});
  t->SetLocalRotation(engine::Quaternion::identity());
  t->SetLocalScale(scale);
  return badge;
}

}  // namespace

void ToolLock::Awake() {
  playObj = GetComponent<PlayObj>();
  // The play object found its lock when it woke; a lock added later tells it.
  if (PlayObj* p = playObj.get())
    if (!p->toolLock) p->toolLock = this;
  // The ad badge comes first here and in UpdatePosition, so the offset belongs to the badge that
  // is moved. Badges made by InitItemLock sit at the holder's origin, which fits the zero offset.
  if (engine::SceneObject* ad = adLock.get())
    lockOffset = ad->transform()->localPosition();
  else if (engine::SceneObject* coin = coinLock.get())
    lockOffset = coin->transform()->localPosition();
  else
    lockOffset = {};
  // With rewarded ads off, nobody could open an ad lock, so the flag is cleared along with the
  // badge. A price is left in force. The offset has been read by now, before the badge is
  // destroyed.
  if (!AdServices::RewardedAdsEnabled() && adLock) {
    engine::Destroy(adLock.get());
    adLock.reset();
    SetEnabled(false);
    if (PlayObj* p = playObj.get()) p->lockedWithAd = false;
  }
}

void ToolLock::Start() {
  getCoinsPopup = engine::SceneObject::FindObjectOfType<PopupGetCoins>();
  if (!playObj) playObj = GetComponent<PlayObj>();
  state = GameState::ENABLED;
}

void ToolLock::InitItemLock(PlayObj* obj) {
  if (!obj) return;
  playObj = obj;
  engine::Transform* tool = obj->transform();
  engine::SceneObject* holder = engine::SceneObject::Create(obj->name(), tool->parent());
  // The holder takes the tool's position before the tool is parented and zeroed, so the tool stays
  // where it was on screen.
  holder->transform()->SetPosition(tool->position());
  tool->SetParent(holder->transform(), true);
  tool->SetLocalPosition({0, 0, 0});

  auto prefabs = engine::Resources::Load<LocksPrefabs>(LocksPrefabs::RESOURCE_NAME);
  // The tool is already under its holder and its lock fields are untouched, so without the
  // resource it stays locked, just without a badge.
  if (!prefabs) {
    engine::Debug::LogWarning(std::string("ToolLock: no \"") + LocksPrefabs::RESOURCE_NAME +
                              "\" resource; '" + obj->name() + "' shows no badge");
    return;
  }
  if (obj->lockedWithCoins > 0) {
    coinLock = MakeBadge(prefabs->coinsLock, holder->transform(), "coinsLock", COIN_BADGE_SCALE);
    if (engine::SceneObject* badge = coinLock.get())
      if (engine::Transform* label = badge->transform()->Find("priceText"))
        if (auto* text = label->GetComponent<engine::WorldText>()) {
          text->text = std::to_string(obj->lockedWithCoins);
          text->sortingOrder = PRICE_SORTING_ORDER;
        }
  } else if (obj->lockedWithAd) {
    adLock = MakeBadge(prefabs->adLock, holder->transform(), "ad_lock", AD_BADGE_SCALE);
  }
}

// False without a coin counter or play object, so a priced tool cannot be bought in a scene that
// has no counter.
bool ToolLock::IsEnaughCoins() const {
  CoinSystem* counter = CoinSystem::Current();
  PlayObj* p = playObj.get();
  return counter && p && counter->IsEnaughCoins(p->lockedWithCoins);
}

void ToolLock::PlaySound(DefaultSound which) {
  auto* source = GetComponent<engine::AudioSource>();
  if (!source) source = gameObject()->AddComponent<engine::AudioSource>();
  PlayDefaultSound(source, which);
}

// The ad flag is asked before the price, and a lock without a play object counts as open. SHOW_AD
// only notes the wish; Update makes the request.
bool ToolLock::IsLocked() {
  PlayObj* p = playObj.get();
  if (!p) return false;
  if (p->lockedWithAd) {
    state = GameState::SHOW_AD;
    return true;
  }
  if (p->lockedWithCoins <= 0) return false;
  // The price must be taken before RemoveLock sets it to 0: at a price of 50 the counter gets -50,
  // then the field is cleared. `state` is not changed here, so the tool need not wait for anything
  // further.
  if (IsEnaughCoins()) {
    if (CoinSystem* counter = CoinSystem::Current())
      counter->AddCoins(-p->lockedWithCoins, transform()->position());
    PlaySound(&ScriptableDefaultSounds::builderBuy);
    purchaseMade = true;
    RemoveLock();
    return true;
  }
  if (engine::SceneObject* badge = coinLock.get())
    if (auto* a = badge->GetComponent<engine::Animator>()) a->Play("buyWithCoins_not_enaugh_coins");
  PlaySound(&ScriptableDefaultSounds::builderWrong);
  // An inactive popup (no rewarded ads) would never close: it is not opened.
  PopupGetCoins* popup = getCoinsPopup.get();
  // If no popup opens, `state` stays as it is and the tool is released from its wait without a
  // purchase.
  if (popup && popup->gameObject()->activeInHierarchy()) {
    popup->PlayAnimation("get_coins_show");
    if (Button* b = popup->btnWatchAd.get()) b->gameObject()->SetActive(true);
    popup->isActive = true;
    state = GameState::POPUP_GET_MONEY;
  }
  return true;
}

void ToolLock::RemoveLock() {
  PlayObj* p = playObj.get();
  // Both kinds open: a tool authored with a price and the ad flag shows only
  // the coin badge but asks for an ad, and must not stay shut once it is watched.
  if (engine::SceneObject* badge = coinLock.get()) AnimateOrHide(badge, "buyWithCoins_buy");
  if (engine::SceneObject* badge = adLock.get()) AnimateOrHide(badge, "watchAd_btn_completed");
  if (p) {
    p->lockedWithCoins = 0;
    p->lockedWithAd = false;
  }
}

// Tool and badge share the holder as parent, so their local positions can be added: a tool at (1,
// 0) with offset (0, 0.5) puts the badge at (1, 0.5).
void ToolLock::UpdatePosition() {
  PlayObj* p = playObj.get();
  engine::SceneObject* badge = adLock ? adLock.get() : coinLock.get();
  if (!p || !badge) return;
  badge->transform()->SetLocalPosition(p->transform()->localPosition() + lockOffset);
}

void ToolLock::Update() {
  switch (state) {
    case GameState::SHOW_AD:
      // When the ad cannot be shown, the lock is idle again at once and still shut; another tap
      // tries again.
      state = ShowRewardedAdOrWarn(AdLocation::KEYWORD_TOOL_UNLOCK) ? GameState::SHOWING_AD : GameState::ENABLED;
      break;
    case GameState::SHOWING_AD:
      if (AdServices::state() == AdServices::STATE_SHOWING_AD) break;
      // `purchaseMade` is set while the state is still SHOWING_AD, so the tool finds it already
      // set when it sees ENABLED. Clearing `ad_completed` sends the next frame into the else
      // branch and keeps one ad from opening a second lock.
      if (AdServices::ad_completed) {
        RemoveLock();
        purchaseMade = true;
        AdServices::ad_completed = false;  // ENABLED in the next frame
      } else {
        state = GameState::ENABLED;
      }
      break;
    case GameState::POPUP_GET_MONEY: {
      PopupGetCoins* popup = getCoinsPopup.get();
      // A closed, deactivated or vanished popup ends the wait. Nothing is bought here, even if
      // there are enough coins now; that takes a new tap.
      if (!popup || !popup->isActive || !popup->gameObject()->activeInHierarchy())
        state = GameState::ENABLED;
      break;
    }
    default:
      break;
  }
}

}  // namespace game
