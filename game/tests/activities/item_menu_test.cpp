// Item menus: taps on cells through the pointer, dress-up and decorate
// selections, the used and bought lists, the cells' coin and ad locks, the
// scroll arrows and hint, and decorate items.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/activities/saved_item_lists.h"
#include "game/tests/activities/item_menu_fixture.h"
#include "kit/foundation/saved_data/saved_data.h"

namespace {

using engine::SceneObject;
using engine::Vector3;
using game::CategoryController;
using game::DecorateItem;
using game::SavedItemLists;
using game::ScrollViewItem;
using game::Template45Item;
using game::testing::ItemMenuTest;
using WimoWORKS::SavedData;

std::string Used() { return SavedData::GetString(SavedItemLists::UsedItemsKey("Menu"), "?"); }
std::string Rec(int category, int index) { return Template45Item{category, 0, 0, index, 0}.ToText(); }

class DressUpTest : public ItemMenuTest {
 protected:
  void Build(bool showRemove = true) {
    OpenMenu(0);
    hat0 = Item("hat_0", {2, 0, 0});
    hat1 = Item("hat_1", {2, 1, 0});
    DressUpMenu({hat0, hat1}, showRemove);
    Step();
    TapCell("category 0");  // opens the column
    Step();
  }
  SceneObject* hat0 = nullptr;
  SceneObject* hat1 = nullptr;
};

TEST_F(DressUpTest, TapsWearReplaceAndTakeOffOneItemPerCategory) {
  Build();
  ASSERT_TRUE(Column() && Column()->gameObject()->activeSelf());
  // Cells of the column: the remove cell (id 0), hat 0 (id 1), hat 1 (id 2).
  EXPECT_EQ(Cell("item 1-0")->itemID, 0);
  EXPECT_EQ(Cell("item 1-2")->itemID, 2);

  TapCell("item 1-1");
  EXPECT_TRUE(hat0->activeSelf());
  EXPECT_EQ(T()->selectedItemList, std::vector<std::string>{Rec(1, 0)});
  EXPECT_EQ(Used(), SavedItemLists::UsedItemsValue({Rec(1, 0)}));

  TapCell("item 1-2");  // same category: replaces
  EXPECT_FALSE(hat0->activeSelf());
  EXPECT_TRUE(hat1->activeSelf());
  EXPECT_EQ(T()->selectedItemList, std::vector<std::string>{Rec(1, 1)});

  TapCell("item 1-2");  // again: taken off, the list is empty and stored as ""
  EXPECT_FALSE(hat1->activeSelf());
  EXPECT_TRUE(T()->selectedItemList.empty());
  EXPECT_EQ(Used(), "");
  EXPECT_EQ(Cell("item 1-2")->Background()->color, (engine::Color{1, 1, 1, 1}));

  TapCell("item 1-2");  // and on again
  EXPECT_TRUE(hat1->activeSelf());
  EXPECT_EQ(Cell("item 1-2")->Background()->color,
            (engine::Color{193 / 255.0f, 160 / 255.0f, 202 / 255.0f, 1}));

  // The remove cell takes the worn item off and stores its own record ...
  TapCell("item 1-0");
  EXPECT_FALSE(hat1->activeSelf());
  EXPECT_EQ(T()->selectedItemList, std::vector<std::string>{Rec(1, -1)});
  // ... unless the scene hides remove records.
  T()->showRemoveBtn = true;
  T()->selectedItemList = {Rec(1, 0)};
  Cell("item 1-0")->AddItemToList(T()->selectedItemList);
  EXPECT_TRUE(T()->selectedItemList.empty());
  // Entries of other categories stay.
  T()->selectedItemList = {Rec(2, 3), Rec(1, 0)};
  Cell("item 1-2")->AddItemToList(T()->selectedItemList);
  EXPECT_EQ(T()->selectedItemList, (std::vector<std::string>{Rec(2, 3), Rec(1, 1)}));
}

TEST_F(DressUpTest, ADragOfTheListScrollsItAndSelectsNothing) {
  // Enough hats to overflow the column.
  OpenMenu(0);
  std::vector<SceneObject*> hats;
  for (int i = 0; i < 8; ++i) hats.push_back(Item("hat_" + std::to_string(i), {2, 0, 0}));
  DressUpMenu(hats);
  Step();
  TapCell("category 0");
  StepSeconds(2);  // the scroll hint has run back to the start
  CategoryController* column = Column();
  ASSERT_TRUE(column);
  auto* content = column->GetComponent<engine::ScrollRect>()->content.get();
  EXPECT_NEAR(content->anchoredPosition().y, 0, 20);
  content->SetAnchoredPosition({0, 0});
  Step();

  const engine::Vector2 at = Screen(Cell("item 1-1")->transform()->position());
  Press(at);
  MoveTo(at + engine::Vector2{0, 20});
  MoveTo(at + engine::Vector2{0, 60});
  Release(at + engine::Vector2{0, 60});
  EXPECT_GT(content->anchoredPosition().y, 30);
  EXPECT_FALSE(hats[0]->activeSelf());
  EXPECT_TRUE(T()->selectedItemList.empty());
}

}  // namespace

namespace {

using game::PopupBuy;
using S = ScrollViewItem::GameState;
using L = CategoryController::GameState;

class CellLockTest : public DressUpTest {
 protected:
  // hat 0 costs 50 coins, hat 1 is behind a rewarded ad.
  void BuildLocked(int coins, bool withBuyPopup = true) {
    OpenMenu(coins);
    if (withBuyPopup) buy = BuyPopup();
    hat0 = Item("hat_0", {2, 0, 0}, 50);
    hat1 = Item("hat_1", {2, 1, 0}, 0, true);
    DressUpMenu({hat0, hat1});
    Step();
    TapCell("category 0");
    Step();
  }
  static std::string Bought() {
    return SavedData::GetString(SavedItemLists::PurchasedItemsKey("Menu"), "?");
  }
  static bool BadgeShown(ScrollViewItem* cell, const std::string& badge) {
    engine::Transform* t = cell->transform()->Find(badge);
    return t && t->gameObject()->activeSelf();
  }
  PopupBuy* buy = nullptr;
};

TEST_F(CellLockTest, EnoughCoinsBuyThroughTheBuyPopup) {
  BuildLocked(80);
  ScrollViewItem* cell = Cell("item 1-1");
  EXPECT_EQ(cell->price, 50);
  EXPECT_TRUE(BadgeShown(cell, "coins_lock"));
  EXPECT_FALSE(BadgeShown(cell, "not_enough_coins"));
  TapCell("item 1-1");
  EXPECT_EQ(cell->state, S::POPUP_BUY);
  EXPECT_TRUE(buy->isActive);
  EXPECT_EQ(Column()->state, L::POPUP_BUY);
  EXPECT_FALSE(Column()->enabled()) << "the menu is disabled while the popup is open";
  EXPECT_FALSE(hat0->activeSelf());

  buy->OnBuyClick();
  Step(2);
  EXPECT_EQ(cell->state, S::ENABLED);
  EXPECT_EQ(Column()->state, L::ENABLED);
  EXPECT_TRUE(Column()->enabled());
  EXPECT_EQ(cell->price, 0);
  EXPECT_EQ(cell->transform()->childCount(), 0) << "badges gone";
  EXPECT_TRUE(hat0->activeSelf()) << "the bought item is shown at once";
  const std::string record = game::Template45Purchase{1, 0, 0, 1, 0}.ToText();
  EXPECT_EQ(T()->purchaseList, std::vector<std::string>{record});
  EXPECT_EQ(Bought(), SavedItemLists::PurchasedItemsValue({record}));
  EXPECT_EQ(Used(), SavedItemLists::UsedItemsValue({Rec(1, 0)}));
  EXPECT_EQ(Counter()->currentCoins, 30);
}

TEST_F(CellLockTest, TooFewCoinsOpenTheGetCoinsPopupOrTheNotEnoughForm) {
  struct Case {
    const char* name;
    bool rewarded;
    bool getCoinsShown;
  } cases[] = {{"ads on", true, true}, {"ads off", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.name != cases[0].name) {
      TearDown();
      SetUp();
    }
    Settings().rewarded_ads_enabled = c.rewarded;
    BuildLocked(10);
    ScrollViewItem* cell = Cell("item 1-1");
    EXPECT_FALSE(BadgeShown(cell, "coins_lock"));
    EXPECT_TRUE(BadgeShown(cell, "not_enough_coins"));
    TapCell("item 1-1");
    if (c.getCoinsShown) {
      EXPECT_EQ(cell->state, S::POPUP_GET_MONEY);
      EXPECT_TRUE(Popup()->isActive);
      Step();
      EXPECT_EQ(Column()->state, L::POPUP_GET_MONEY);
      Popup()->isActive = false;
      Step(2);
      EXPECT_EQ(cell->state, S::ENABLED);
      EXPECT_EQ(Column()->state, L::ENABLED);
    } else {
      EXPECT_EQ(cell->state, S::POPUP_BUY);
      EXPECT_TRUE(buy->isActive);
      EXPECT_FALSE(buy->btnBuy->gameObject()->activeSelf()) << "the not-enough form";
      buy->OnCancelClick();
      Step(2);
      EXPECT_EQ(cell->state, S::ENABLED);
    }
    EXPECT_EQ(cell->price, 50);
    EXPECT_FALSE(hat0->activeSelf());
    // Badges follow the balance.
    Counter()->AddCoins(100);
    Step();
    EXPECT_TRUE(BadgeShown(cell, "coins_lock"));
    EXPECT_FALSE(BadgeShown(cell, "not_enough_coins"));
  }
}

TEST_F(CellLockTest, WithoutABuyPopupAPricedTapWarnsAndTheMenuStaysUsable) {
  BuildLocked(80, false);
  TapCell("item 1-1");
  EXPECT_EQ(Cell("item 1-1")->state, S::ENABLED);
  EXPECT_EQ(logs().Count(engine::LogType::Warning), 1);
  Step();
  EXPECT_TRUE(Column()->enabled());
  TapCell("item 1-0");  // another cell still reacts
  EXPECT_EQ(T()->selectedItemList, std::vector<std::string>{Rec(1, -1)});
  logs().Clear();
}

TEST_F(CellLockTest, AnAdLockOpensOnlyForACompletedAd) {
  struct Case {
    const char* name;
    bool refuse;
    bool completed;
    bool unlocked;
    bool warning;
  } cases[] = {
      {"refused", true, true, false, true},
      {"closed early", false, false, false, false},
      {"completed", false, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.name != cases[0].name) {
      TearDown();
      SetUp();
    }
    adapter->default_answer.refuse_show = c.refuse;
    adapter->default_answer.completed = c.completed;
    BuildLocked(0);
    ScrollViewItem* cell = Cell("item 1-2");
    ASSERT_TRUE(cell->lockedWithAd);
    EXPECT_TRUE(BadgeShown(cell, "ad_lock"));
    TapCell("item 1-2");
    ASSERT_TRUE(StepUntilAdEnds());
    Step(3);
    EXPECT_EQ(cell->state, S::ENABLED);
    EXPECT_EQ(cell->lockedWithAd, !c.unlocked);
    EXPECT_EQ(hat1->activeSelf(), c.unlocked);
    EXPECT_EQ(Bought() != "?", c.unlocked);
    EXPECT_FALSE(WimoWORKS::AdServices::ad_completed);
    EXPECT_EQ(AnimatorState("warning") == "no_videos_available_warning", c.warning);
  }
}

TEST_F(CellLockTest, AdLocksAreFreeWhenRewardedAdsAreOff) {
  Settings().rewarded_ads_enabled = false;
  BuildLocked(0);
  ScrollViewItem* cell = Cell("item 1-2");
  EXPECT_FALSE(cell->lockedWithAd);
  Step();
  EXPECT_FALSE(BadgeShown(cell, "ad_lock"));
  TapCell("item 1-2");
  EXPECT_TRUE(hat1->activeSelf());
}

TEST_F(CellLockTest, APressedArrowOrADragOfAQuarterUnitSelectsNothing) {
  BuildLocked(0);
  SceneObject* arrow = SceneObject::Create("scroll_itm_dn_btn");
  arrow->AddComponent<engine::SpriteRenderer>()->sprite = White();
  auto* a = arrow->AddComponent<game::ScrollViewArrow>();
  Step();
  Cell("item 1-0")->scrollViewArrows = {a};
  a->OnMouseDown();
  TapCell("item 1-0");
  EXPECT_TRUE(T()->selectedItemList.empty());
  a->OnMouseUp();
  // 0.25 units = 12.5 pixels between press and release, still on the cell.
  const engine::Vector2 at = Screen(Cell("item 1-0")->transform()->position());
  Press(at);
  Release(at + engine::Vector2{12.5f, 0});
  EXPECT_TRUE(T()->selectedItemList.empty());
  Press(at);
  Release(at + engine::Vector2{12, 0});
  EXPECT_EQ(T()->selectedItemList, std::vector<std::string>{Rec(1, -1)});
}

TEST_F(CellLockTest, ATapOnAPopupAboveTheMenuReachesNoCell) {
  BuildLocked(0);
  SceneObject* popup = SceneObject::Find("gui_get_coins");
  popup->transform()->SetPosition({-2, 2, -2});  // over the column
  Step();
  TapCell("item 1-0");
  EXPECT_TRUE(T()->selectedItemList.empty());
}

}  // namespace
