#pragma once
// One cell of an item menu: the picture of a dress-up or decorate item, of a
// category or of the "remove" entry. It turns a tap into a selection and
// carries the cell's lock: a coin price (opened through the buy popup, or
// the get-coins popup when the user has too few) or a rewarded-ad lock
// (opened by an ad at "dressup_item"). It also writes the scene's two saved
// lists (SavedItemLists) while the kit's entry object exists.
//
// A tap is a press and release on the cell's box collider (or its
// background's button) less than 0.25 world units apart while no scroll
// arrow is held. A cell never enters a popup state whose popup is missing:
// without "buy_popup" a priced tap logs a warning and the cell stays idle;
// without a get-coins popup too few coins show the buy popup's not-enough
// form. A popup that is destroyed while open counts as closed. Main thread.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "game/activities/template45_item.h"
#include "game/common/scroll_view_item_base.h"

namespace game {

class CategoryController;
class PopupBuy;
class PopupGetCoins;
class ScrollViewArrow;

class ScrollViewItem : public ScrollViewItemBase {
 public:
  // Before the decorate and dress-up template's first frame, so its
  // RemoveLocks follows the cells' own price set-up.
  static constexpr int kExecutionOrder = -20;
  // Pointer travel (world units) from which a press is a drag, not a tap.
  static constexpr float TAP_LIMIT = 0.25f;

  enum class GameState : int32_t {
    POPUP_BUY = 0,
    POPUP_GET_MONEY = 1,
    SHOW_AD = 2,
    SHOWING_AD = 3,
    ENABLED = 4,
  };

  engine::Ref<engine::SceneObject> item;
  engine::Ref<CategoryController> categoryController;
  std::vector<engine::Ref<ScrollViewArrow>> scrollViewArrows;
  int itemID = 0;
  GameState state = GameState::ENABLED;
  engine::Ref<PopupBuy> buyPopup;
  engine::Ref<PopupGetCoins> getCoinsPopup;
  engine::Vector3 startingPos;
  bool lockedWithAd = false;
  int price = 0;
  bool oneColumnMode = false;
  int lastCoinsValue = -1;

  // A used record of this cell: category and item index, positions 0.
  Template45Item ItemData() const;
  void OnClick() override;
  void RemoveLock(bool removeAdLock);
  void SwitchLockImage();
  void DeselectCategories();
  void SetBought();
  void ConfirmPurchase();
  void SavePurchases();
  void SavePlayerData();
  void AddItemToList(std::vector<std::string>& list);
  void EnableInteractionWithScrollView(bool enable);

  // The cell's background image (its parent's), or null.
  engine::Image* Background() const;
  // Its list's category, as the saved records give it.
  int Category() const;

  void Start() override;
  void Update() override;
  void OnMouseDown() override;
  void OnMouseUpAsButton() override { OnClick(); }
  const char* TypeName() const override { return "ScrollViewItem"; }

 private:
  bool ItemIsColumn() const;
  void ActivateOwnItem();
  void OpenBuyPopup(bool notEnough);
  engine::Vector3 PointerWorld() const;
  static bool CanOfferRewardedAds();
  static bool KitEntryExists();
};

}  // namespace game
