/*
 * Turns a tap on a menu cell into a selection, a popup or an ad request, and finishes the slower
 * cases by polling. OnClick decides and sets `state`; Update then watches the popup's isActive
 * flag or the ad service's state frame by frame. After a successful purchase or ad, RemoveLock
 * runs before ConfirmPurchase, so the cell is free before it is recorded and activated. Records
 * live as text in the lists of the shared Template45Base, which are changed first and then written
 * whole to SavedData.
 */
#include "game/activities/scroll_view_item.h"

#include "engine/core/application.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/camera.h"
#include "engine/ui/scroll_rect.h"
#include "game/activities/category_controller.h"
#include "game/activities/coin_system.h"
#include "game/activities/default_sound.h"
#include "game/activities/popup_buy.h"
#include "game/activities/popup_get_coins.h"
#include "game/activities/saved_item_lists.h"
#include "game/activities/scroll_view.h"
#include "game/activities/scroll_view_arrow.h"
#include "game/activities/warning_popup.h"
#include "game/objects/button.h"
#include "game/objects/play_obj.h"
#include "game/templates/template45_base.h"
#include "kit/ads/ad_location.h"
#include "kit/ads/ad_services.h"
#include "kit/foundation/app_config/app_config.h"
#include "kit/foundation/saved_data/saved_data.h"

namespace game {

using WimoWORKS::AdLocation;
using WimoWORKS::AdServices;

namespace {

// The `true` argument includes colliders on inactive children, so cells hidden at the moment
// follow the switch too.
void SetCollidersUnder(engine::SceneObject* root, bool enable) {
  if (!root) return;
  for (engine::BoxCollider* b : root->GetComponentsInChildren<engine::BoxCollider>(true))
    b->SetEnabled(enable);
}

// Components of T on active objects, enabled or not (so a switch-off is undone).
template <typename T>
std::vector<T*> OnActiveObjects() {
  std::vector<T*> out;
  for (engine::SceneObject* o : engine::SceneObject::All())
    for (T* c : o->GetComponents<T>()) out.push_back(c);
  return out;
}

void SetListEnabled(engine::SceneObject* list, bool enable) {
  if (!list) return;
  if (auto* c = list->GetComponent<CategoryController>()) c->SetEnabled(enable);
  if (auto* s = list->GetComponent<engine::ScrollRect>()) s->SetEnabled(enable);
  SetCollidersUnder(list, enable);
}

}  // namespace

// Settings that are not loaded count as "no ads". The answer decides both whether an ad lock is
// kept and whether the get-coins popup may open.
bool ScrollViewItem::CanOfferRewardedAds() {
  const auto& settings = WimoWORKS::AppConfig::settings;
  return AdServices::state() != AdServices::STATE_DISABLED && settings &&
         settings->rewarded_ads_enabled;
}

bool ScrollViewItem::KitEntryExists() {
  return engine::SceneObject::Find("WimoWORKS") != nullptr;
}

engine::Image* ScrollViewItem::Background() const {
  engine::SceneObject* parent = gameObject()->parentObject();
  return parent ? parent->GetComponent<engine::Image>() : nullptr;
}

// One-column mode files every cell under category 0, whatever categoryID its list carries. Start
// therefore sets oneColumnMode before it compares purchase records.
int ScrollViewItem::Category() const {
  if (oneColumnMode) return 0;
  CategoryController* list = categoryController.get();
  return list ? list->categoryID : 0;
}

Template45Item ScrollViewItem::ItemData() const {
  Template45Item r;
  r.category = Category();
  // Used records hold itemID - 1, while purchase records hold itemID itself: a cell with itemID 3
  // is used item 2 but purchase 3. itemID 0 gives -1, the index AddItemToList treats specially.
  r.item_index = itemID - 1;
  return r;
}

// A category cell is recognised by its item carrying a CategoryController. A null item counts as
// not a column.
bool ScrollViewItem::ItemIsColumn() const {
  engine::SceneObject* o = item.get();
  return o && o->GetComponent<CategoryController>();
}

engine::Vector3 ScrollViewItem::PointerWorld() const {
  engine::Camera* cam = engine::Camera::main();
  const engine::Vector3 m = engine::Input::mousePosition();
  return cam ? cam->ScreenToWorldPoint(m) : m;
}

void ScrollViewItem::Start() {
  state = GameState::ENABLED;
  Template45Base* t = Template45Base::First();
  oneColumnMode = t && t->oneColumnMode;
  scrollViewArrows.clear();
  for (ScrollViewArrow* a : engine::SceneObject::FindObjectsOfType<ScrollViewArrow>())
    scrollViewArrows.emplace_back(a);

  engine::SceneObject* shown = item.get();
  PlayObj* play = shown ? shown->GetComponent<PlayObj>() : nullptr;
  // Cells whose item has no PlayObj, such as category cells, stop here: they keep their price and
  // lock fields as they were, and their background button is not attached.
  if (!play) return;
  price = play->lockedWithCoins;
  if (play->lockedWithAd) {
    lockedWithAd = CanOfferRewardedAds();
    // When no ad can be offered the item becomes free instead of staying locked for good.
    // RemoveLock(false) also zeroes the price just read, so a coin price on the same item is
    // dropped too.
    if (!lockedWithAd) RemoveLock(false);
  }
  SwitchLockImage();
  if (!oneColumnMode && t) {
    for (const std::string& text : t->purchaseList) {
      Template45Purchase p;
      if (Template45Purchase::FromText(text, p) && p.category == Category() &&
          p.item_index == itemID)
        RemoveLock(false);
    }
  }
  getCoinsPopup = engine::SceneObject::FindObjectOfType<PopupGetCoins>();
  if (engine::SceneObject* parent = gameObject()->parentObject())
    if (auto* b = parent->GetComponent<Button>()) b->AttachItem(this);
}

void ScrollViewItem::SwitchLockImage() {
  CoinSystem* counter = CoinSystem::Current();
  // Update calls this every frame, so the badges are touched only when the coin total differs from
  // the last one handled. The initial -1 lets the first real total through.
  if (!counter || counter->currentCoins == lastCoinsValue) return;
  if (transform()->childCount() == 0 || price <= 0) return;
  // The two badges exclude each other: if the total does not cover the price "not_enough_coins"
  // shows, otherwise "coins_lock" does.
  const bool enough = counter->IsEnaughCoins(price);
  for (engine::Transform* child : transform()->children()) {
    engine::SceneObject* badge = child->gameObject();
    if (badge->name() == "not_enough_coins") badge->SetActive(!enough);
    if (badge->name() == "coins_lock") badge->SetActive(enough);
  }
  lastCoinsValue = counter->currentCoins;
}

// With true only the "ad_lock" badge goes and the lock fields stay as they are. With false every
// badge is destroyed, the list's highlight is reset and the cell becomes free.
void ScrollViewItem::RemoveLock(bool removeAdLock) {
  if (removeAdLock) {
    if (engine::Transform* badge = transform()->Find("ad_lock"))
      engine::Destroy(badge->gameObject());
    return;
  }
  for (engine::Transform* child : transform()->children()) engine::Destroy(child->gameObject());
  DeselectCategories();
  SetBought();
}

void ScrollViewItem::SetBought() {
  price = 0;
  lockedWithAd = false;
}

void ScrollViewItem::DeselectCategories() {
  CategoryController* list = categoryController.get();
  if (!list) return;
  for (ScrollViewItem* cell : list->gameObject()->GetComponentsInChildren<ScrollViewItem>(true)) {
    engine::Image* bg = cell->Background();
    if (!bg) continue;
    // A background without a sprite is drawn as a plain half-transparent white square, so its
    // resting colour differs from that of a sprite, which is shown untinted.
    bg->color = bg->sprite ? engine::Color{1, 1, 1, 1} : engine::Color{1, 1, 1, 0.5f};
  }
}

void ScrollViewItem::OnMouseDown() {
  if (inputAllowed) startingPos = PointerWorld();
}

void ScrollViewItem::ActivateOwnItem() {
  CategoryController* list = categoryController.get();
  if (!list) return;
  const bool column = ItemIsColumn();
  // A column is passed without a record, since opening a category is not a choice of an item.
  list->ActivateItem(item.get(), Background(),
                     column ? std::nullopt : std::optional<Template45Item>(ItemData()));
}

void ScrollViewItem::OpenBuyPopup(bool notEnough) {
  engine::SceneObject* holder = engine::SceneObject::Find("buy_popup");
  PopupBuy* popup = holder ? holder->GetComponent<PopupBuy>() : nullptr;
  if (!popup) {
    // Its close would never come: the whole menu would stay disabled.
    engine::Debug::LogWarning("ScrollViewItem '" + name() +
                              "': no \"buy_popup\" in the scene; the cell stays locked");
    return;
  }
  buyPopup = popup;
  popup->SetImage(gameObject(), price, this);
  if (notEnough) popup->NotEnoughCoins();
  // isActive must be true before Update sees POPUP_BUY, because that state reads an inactive popup
  // as closed and would end at once.
  popup->isActive = true;
  state = GameState::POPUP_BUY;
}

// Checks run from cheapest refusal to costliest outcome: input state, drag distance, held arrows,
// then the locks. A travel of 0.2 is a tap and 0.25 already a drag. Coins are tested before the ad
// lock, so an item with both asks for coins first.
void ScrollViewItem::OnClick() {
  if (!inputAllowed || state != GameState::ENABLED) return;
  if ((PointerWorld() - startingPos).magnitude() >= TAP_LIMIT) return;
  for (const auto& a : scrollViewArrows)
    if (a && a->IsPressed()) return;

  if (price <= 0) {
    if (lockedWithAd) {
      state = GameState::SHOW_AD;
      return;
    }
    DeselectCategories();
    ActivateOwnItem();
    // Category cells are skipped here, so browsing the menu leaves the list of used items alone.
    if (!ItemIsColumn()) SavePlayerData();
    return;
  }
  CoinSystem* counter = CoinSystem::Current();
  // Without a coin counter the price counts as not affordable.
  if (counter && counter->IsEnaughCoins(price)) {
    OpenBuyPopup(false);
    return;
  }
  CategoryController* list = categoryController.get();
  PlayDefaultSound(list ? list->audioSource.get() : nullptr,
                   &ScriptableDefaultSounds::builderWrong);
  PopupGetCoins* coins = getCoinsPopup.get();
  // This popup needs ads to be available as well as an active object; otherwise the tap falls
  // through to the buy popup's not-enough form.
  if (CanOfferRewardedAds() && coins && coins->gameObject()->activeInHierarchy()) {
    coins->PlayAnimation("get_coins_show");
    if (Button* watch = coins->btnWatchAd.get()) watch->gameObject()->SetActive(true);
    coins->isActive = true;
    state = GameState::POPUP_GET_MONEY;
    return;
  }
  OpenBuyPopup(true);
}

void ScrollViewItem::Update() {
  SwitchLockImage();
  CategoryController* list = categoryController.get();
  switch (state) {
    case GameState::POPUP_BUY: {
      // The list's state doubles as a marker that interaction is already off, so the switch-off
      // runs on the first frame of the popup and not on each one. This cell's own component stays
      // enabled, which keeps the polling alive.
      if (list && list->state != CategoryController::GameState::POPUP_BUY) {
        EnableInteractionWithScrollView(false);
        list->state = CategoryController::GameState::POPUP_BUY;
      }
      PopupBuy* popup = buyPopup.get();
      if (popup && popup->isActive) break;
      if (list) list->state = CategoryController::GameState::ENABLED;
      EnableInteractionWithScrollView(true);
      state = GameState::ENABLED;
      // Interaction and both states are restored first, so closing without buying, or losing the
      // popup, leaves a usable menu and an unchanged lock.
      if (popup && popup->itemPurchased) {
        RemoveLock(false);
        ConfirmPurchase();
      }
      break;
    }
    case GameState::POPUP_GET_MONEY: {
      if (list && list->state != CategoryController::GameState::POPUP_GET_MONEY) {
        list->state = CategoryController::GameState::POPUP_GET_MONEY;
        EnableInteractionWithScrollView(false);
      }
      PopupGetCoins* popup = getCoinsPopup.get();
      if (popup && popup->isActive) break;
      if (list) list->state = CategoryController::GameState::ENABLED;
      EnableInteractionWithScrollView(true);
      // Coming back from this popup buys nothing; the user taps the cell again, and the price is
      // checked against the new total.
      state = GameState::ENABLED;
      break;
    }
    case GameState::SHOW_AD:
      // If the ad does not start, the cell returns to ENABLED with its lock kept, ready for
      // another tap.
      state = ShowRewardedAdOrWarn(AdLocation::KEYWORD_DRESS_UP_ITEM) ? GameState::SHOWING_AD : GameState::ENABLED;
      break;
    case GameState::SHOWING_AD:
      if (AdServices::state() == AdServices::STATE_SHOWING_AD) break;
      if (AdServices::ad_completed) {
        RemoveLock(false);
        ConfirmPurchase();
        // The flag is shared by all ads, so it is cleared once used; left set, it could unlock the
        // next cell without a finished ad.
        AdServices::ad_completed = false;
      }
      state = GameState::ENABLED;
      break;
    case GameState::ENABLED:
      break;
  }
}

void ScrollViewItem::ConfirmPurchase() {
  Template45Purchase bought;
  bought.category = Category();
  bought.item_index = itemID;
  // The record joins the list before SavePurchases, which writes the whole list rather than this
  // one entry.
  if (Template45Base* t = Template45Base::First()) t->purchaseList.push_back(bought.ToText());
  SavePurchases();
  SavePlayerData();
  ActivateOwnItem();
}

void ScrollViewItem::SavePurchases() {
  Template* active = Template::activeInstance.get();
  // The key is built from the active template's sceneID, so without one nothing is written; the
  // purchase still stands in the list in memory.
  if (!active) {
    engine::Debug::Log("Template.activeInstance == null");
    return;
  }
  Template45Base* t = Template45Base::First();
  if (!t || !KitEntryExists()) return;
  WimoWORKS::SavedData::SetString(SavedItemLists::PurchasedItemsKey(active->sceneID),
                                  SavedItemLists::PurchasedItemsValue(t->purchaseList));
}

void ScrollViewItem::SavePlayerData() {
  Template45Base* t = Template45Base::First();
  if (!t || !t->dressupMode) return;
  // The list in memory is updated even when nothing can be stored, so the running scene keeps the
  // selection.
  AddItemToList(t->selectedItemList);
  if (!KitEntryExists()) return;
  Template* active = Template::activeInstance.get();
  const std::string& scene = active ? active->sceneID : t->sceneID;
  WimoWORKS::SavedData::SetString(SavedItemLists::UsedItemsKey(scene),
                                  SavedItemLists::UsedItemsValue(t->selectedItemList));
}

// Keeps at most one used record per category from this path and works as a toggle. With item 4 of
// category 2 in the list, choosing item 5 replaces it, while choosing item 4 again leaves the
// category empty.
void ScrollViewItem::AddItemToList(std::vector<std::string>& list) {
  const Template45Item r = ItemData();
  bool tookOff = false;
  std::erase_if(list, [&](const std::string& text) {
    Template45Item e;
    // Records of other categories and text that cannot be parsed stay in the list.
    if (!Template45Item::FromText(text, e) || e.category != r.category) return false;
    if (e.item_index == r.item_index) tookOff = true;
    return true;
  });
  if (tookOff) return;
  Template45Base* t = Template45Base::First();
  // With the remove button shown, index -1 means "wear nothing": the category's records are
  // already erased and no new one is added.
  if (r.item_index == -1 && t && t->showRemoveBtn) return;
  list.push_back(r.ToText());
}

// Polygon colliders are switched across all active objects, the scroll arrows included, but only
// the first menu found is switched. Calls must come in pairs, or the scene stays without input.
void ScrollViewItem::EnableInteractionWithScrollView(bool enable) {
  for (engine::PolygonCollider2D* p : OnActiveObjects<engine::PolygonCollider2D>())
    p->SetEnabled(enable);
  const std::vector<ScrollView*> menus = OnActiveObjects<ScrollView>();
  if (menus.empty()) return;
  ScrollView* menu = menus.front();
  engine::SceneObject* menuObject = menu->gameObject();
  menu->SetEnabled(enable);
  if (auto* own = menuObject->GetComponent<CategoryController>()) {
    engine::SceneObject* shown = own->currentlyActive.get();
    // What is currently active may be a plain item; only an open column is a list that needs
    // switching besides the menu's own.
    if (shown && shown->GetComponent<CategoryController>()) SetListEnabled(shown, enable);
  }
  SetListEnabled(menuObject, enable);
}

}  // namespace game
