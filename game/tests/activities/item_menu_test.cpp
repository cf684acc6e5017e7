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

// "?" is the default for a key that was never written, so a test can tell "nothing stored yet"
// from a list that was stored as an empty string.
std::string Used() {
  return SavedData::GetString(SavedItemLists::UsedItemsKey("Menu"), "?");
}
// The text of a used-item record with its positions and depth at 0, as the dress-up tests expect
// it. An index of -1 gives the record of the remove cell.
std::string Rec(int category, int index) {
  return Template45Item{category, 0, 0, index, 0}.ToText();
}

// A dress-up menu with one category, whose column (category id 1) holds two hats, so wearing one
// must replace the other. The scene owns the hats; the pointers serve only to check which of them
// is shown.
class DressUpTest : public ItemMenuTest {
 protected:
  // Leaves the column open. The order matters: TapCell presses the screen point of a cell's
  // current position, so the menu gets a frame before the category is tapped, and the category is
  // tapped before any test aims at a hat.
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
  // Column() also finds closed columns, so only activeSelf shows that the tap in Build opened it.
  ASSERT_TRUE(Column() && Column()->gameObject()->activeSelf());
  // Cells of the column: the remove cell (id 0), hat 0 (id 1), hat 1 (id 2).
  EXPECT_EQ(Cell("item 1-0")->itemID, 0);
  EXPECT_EQ(Cell("item 1-2")->itemID, 2);

  TapCell("item 1-1");
  EXPECT_TRUE(hat0->activeSelf());
  // The stored index is one less than the cell's id, because the remove cell takes id 0: cell 1
  // gives index 0, cell 2 gives 1 and the remove cell gives -1.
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
  // The background colour marks the worn cell: white when nothing is worn from it, tinted once the
  // second tap puts the hat on again.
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
  // The list is set by hand and AddItemToList is called directly, so this checks the list rule
  // alone, without a tap that would also toggle a hat. The old entry of category 1 goes and no
  // remove record takes its place.
  T()->selectedItemList = {Rec(1, 0)};
  Cell("item 1-0")->AddItemToList(T()->selectedItemList);
  EXPECT_TRUE(T()->selectedItemList.empty());
  // Entries of other categories stay.
  T()->selectedItemList = {Rec(2, 3), Rec(1, 0)};
  Cell("item 1-2")->AddItemToList(T()->selectedItemList);
  // Only the entry with the cell's own category is replaced: (2, 3) stays and (1, 0) becomes (1,
  // 1).
  EXPECT_EQ(T()->selectedItemList, (std::vector<std::string>{Rec(2, 3), Rec(1, 1)}));
}

// A drag and a tap both start with a press on a cell. This checks that a press which turns into a
// scroll neither shows the hat under it nor touches the selection.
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
  // The check above allows 20 units of slack, so the list is set to exactly 0 and the scroll below
  // is measured from a known start.
  content->SetAnchoredPosition({0, 0});
  Step();

  const engine::Vector2 at = Screen(Cell("item 1-1")->transform()->position());
  Press(at);
  // The pointer moves in two steps to 60 pixels in all. That is 1.2 world units or 120 interface
  // units, far beyond the quarter unit up to which a release still counts as a tap.
  MoveTo(at + engine::Vector2{0, 20});
  MoveTo(at + engine::Vector2{0, 60});
  Release(at + engine::Vector2{0, 60});
  EXPECT_GT(content->anchoredPosition().y, 30);
  // The press landed on the cell of hats[0], so this is the hat that a drag mistaken for a tap
  // would show.
  EXPECT_FALSE(hats[0]->activeSelf());
  EXPECT_TRUE(T()->selectedItemList.empty());
}

}  // namespace

namespace {

using game::PopupBuy;
using S = ScrollViewItem::GameState;
using L = CategoryController::GameState;

// Adds a price and an ad lock to the two hats. A locked cell goes through a popup or an ad before
// its item is worn, and the column follows the cell's state meanwhile, so the tests read both.
class CellLockTest : public DressUpTest {
 protected:
  // hat 0 costs 50 coins, hat 1 is behind a rewarded ad.
  void BuildLocked(int coins, bool withBuyPopup = true) {
    // Coins, prices and the buy popup are all in place before the menu is built. Without the buy
    // popup, `buy` stays null, so such a test must not use it.
    OpenMenu(coins);
    if (withBuyPopup) buy = BuyPopup();
    hat0 = Item("hat_0", {2, 0, 0}, 50);
    hat1 = Item("hat_1", {2, 1, 0}, 0, true);
    DressUpMenu({hat0, hat1});
    Step();
    TapCell("category 0");
    Step();
  }
  // As with Used(), "?" means that no purchase has been stored.
  static std::string Bought() {
    return SavedData::GetString(SavedItemLists::PurchasedItemsKey("Menu"), "?");
  }
  // A missing badge counts as not shown, because unlocking a cell removes its badge objects
  // instead of hiding them. A false result therefore does not tell a hidden badge from a removed
  // one, or from a misspelt name.
  static bool BadgeShown(ScrollViewItem* cell, const std::string& badge) {
    engine::Transform* t = cell->transform()->Find(badge);
    return t && t->gameObject()->activeSelf();
  }
  PopupBuy* buy = nullptr;
};

// Follows one purchase from start to end: 80 coins against a price of 50 open the popup, and
// buying leaves 30. Nothing may be shown or stored before the popup is answered.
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

  // The click handler is called directly, then two frames pass, by which time both the cell and
  // the column must have left their popup state.
  buy->OnBuyClick();
  Step(2);
  EXPECT_EQ(cell->state, S::ENABLED);
  EXPECT_EQ(Column()->state, L::ENABLED);
  EXPECT_TRUE(Column()->enabled());
  EXPECT_EQ(cell->price, 0);
  EXPECT_EQ(cell->transform()->childCount(), 0) << "badges gone";
  EXPECT_TRUE(hat0->activeSelf()) << "the bought item is shown at once";
  const std::string record = game::Template45Purchase{1, 0, 0, 1, 0}.ToText();
  // One purchase writes two lists. The same hat has 1 in the fourth field of its purchase record
  // and 0 in that of its used record, so neither text can stand in for the other.
  EXPECT_EQ(T()->purchaseList, std::vector<std::string>{record});
  EXPECT_EQ(Bought(), SavedItemLists::PurchasedItemsValue({record}));
  EXPECT_EQ(Used(), SavedItemLists::UsedItemsValue({Rec(1, 0)}));
  EXPECT_EQ(Counter()->currentCoins, 30);
}

// With 10 coins against a price of 50, the rewarded ads setting decides which popup opens. Either
// way, closing it must free the menu and leave the hat locked at its full price.
TEST_F(CellLockTest, TooFewCoinsOpenTheGetCoinsPopupOrTheNotEnoughForm) {
  struct Case {
    const char* name;
    bool rewarded;
    bool getCoinsShown;
  } cases[] = {{"ads on", true, true}, {"ads off", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case runs in the world that the test framework has already set up. Each later one
    // rebuilds it, so no coins, states or stored lists carry over. The names are compared as
    // pointers, which works because c refers to an element of the same array.
    if (c.name != cases[0].name) {
      TearDown();
      SetUp();
    }
    // Set after the rebuild and before the menu is built, so that the cells are created under this
    // setting.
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
      // Clearing the flag stands for the player closing the popup. The cell and the column have
      // two frames to notice it and return to ENABLED.
      Popup()->isActive = false;
      Step(2);
      EXPECT_EQ(cell->state, S::ENABLED);
      EXPECT_EQ(Column()->state, L::ENABLED);
    } else {
      EXPECT_EQ(cell->state, S::POPUP_BUY);
      EXPECT_TRUE(buy->isActive);
      // The same popup object serves both forms. With too few coins its buy button is hidden,
      // which leaves cancel as the way out.
      EXPECT_FALSE(buy->btnBuy->gameObject()->activeSelf()) << "the not-enough form";
      buy->OnCancelClick();
      Step(2);
      EXPECT_EQ(cell->state, S::ENABLED);
    }
    EXPECT_EQ(cell->price, 50);
    EXPECT_FALSE(hat0->activeSelf());
    // Badges follow the balance.
    Counter()->AddCoins(100);
    // The balance is now 10 + 100 = 110, above the price of 50, so after a frame the two badges
    // have changed places without a tap.
    Step();
    EXPECT_TRUE(BadgeShown(cell, "coins_lock"));
    EXPECT_FALSE(BadgeShown(cell, "not_enough_coins"));
  }
}

// The cell must not enter POPUP_BUY when there is no popup to end that state, or the column would
// stay disabled.
TEST_F(CellLockTest, WithoutABuyPopupAPricedTapWarnsAndTheMenuStaysUsable) {
  BuildLocked(80, false);
  TapCell("item 1-1");
  EXPECT_EQ(Cell("item 1-1")->state, S::ENABLED);
  // The count covers every warning in the log, so one from any other source would fail here too.
  EXPECT_EQ(logs().Count(engine::LogType::Warning), 1);
  Step();
  EXPECT_TRUE(Column()->enabled());
  TapCell("item 1-0");  // another cell still reacts
  EXPECT_EQ(T()->selectedItemList, std::vector<std::string>{Rec(1, -1)});
  logs().Clear();
}

// The three ways an ad can end. The refused case also has `completed` set, which shows that a
// refusal wins: the hat stays locked and the warning plays. Closing an ad early leaves the lock
// too, but without a warning.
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
    // The adapter's answers are set after the rebuild and before the tap that asks for the ad.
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
    // The purchase list must be written exactly when the lock opens, so an ad that was refused or
    // closed early leaves the key unwritten.
    EXPECT_EQ(Bought() != "?", c.unlocked);
    // The flag belongs to the ad service, not to the cell. It must be down again after every
    // outcome, or a finished ad could count for a later lock.
    EXPECT_FALSE(WimoWORKS::AdServices::ad_completed);
    EXPECT_EQ(AnimatorState("warning") == "no_videos_available_warning", c.warning);
  }
}

// The hat still asks for an ad, but its cell drops the lock as soon as the menu is built, so one
// tap wears the hat with no ad in between.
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
  // The cell looks only at the arrows in its own list, so the new arrow has to be entered there
  // before holding it can block a tap.
  Cell("item 1-0")->scrollViewArrows = {a};
  a->OnMouseDown();
  TapCell("item 1-0");
  EXPECT_TRUE(T()->selectedItemList.empty());
  a->OnMouseUp();
  // 0.25 units = 12.5 pixels between press and release, still on the cell.
  const engine::Vector2 at = Screen(Cell("item 1-0")->transform()->position());
  Press(at);
  // 12.5 pixels at 50 pixels per unit are exactly 0.25 units, and the limit itself already counts
  // as a drag.
  Release(at + engine::Vector2{12.5f, 0});
  EXPECT_TRUE(T()->selectedItemList.empty());
  Press(at);
  // 12 pixels are 0.24 units, just under the limit, so the same press now selects the remove cell.
  // This also shows that the cell was not blocked for some other reason.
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

namespace {

// In decorate mode a tap places a copy instead of toggling the item. The star stands away from the
// origin and the ball on it because the scatter of later copies scales with the item's
// coordinates.
class DecorateTest : public ItemMenuTest {
 protected:
  // A one-column decorate menu of a star at (2, 1) and a ball at the origin,
  // and a bin at (3, 2).
  void Build() {
    OpenMenu(0);
    star = Item("star", {2, 1, 0});
    ball = Item("ball", {0, 0, 0});
    DecorateMenu({star, ball});
    Step();
  }
  // Call it after Build, since the bin is registered with the template of the open scene.
  void AddBin() {
    SceneObject* bin = SceneObject::Create("bin_obj");
    bin->transform()->SetPosition({3, 2, 0});
    bin->AddComponent<engine::SpriteRenderer>()->sprite = White();
    T()->binObj = bin->AddComponent<game::PlayObj>();
    T()->binCollider = bin->AddComponent<engine::PolygonCollider2D>();
    bin->AddComponent<engine::AudioSource>();
    Step();
  }
  // Copies of `item` (objects named "<item>(Clone)").
  static std::vector<SceneObject*> Copies(const std::string& item) {
    std::vector<SceneObject*> out;
    for (SceneObject* o : SceneObject::All())
      if (o->name() == item + "(Clone)" && o->IsAlive()) out.push_back(o);
    return out;
  }
  // The list holds references that read as null once their object is destroyed, so comparing
  // pointers with a live object is enough.
  bool Drawn(SceneObject* o) const {
    for (const auto& r : T()->itemsToDrawInSmart)
      if (r.get() == o) return true;
    return false;
  }
  SceneObject* star = nullptr;
  SceneObject* ball = nullptr;
};

TEST_F(DecorateTest, TapsPlaceCopiesFirstAtTheSpawnPointThenScattered) {
  Build();
  // One column of items: ids -1 and 0 in the menu's own list.
  EXPECT_EQ(Cell("category 0")->itemID, -1);
  TapCell("category 0");
  std::vector<SceneObject*> copies = Copies("star");
  ASSERT_EQ(copies.size(), 1u);
  Vector3 p = copies[0]->transform()->position();
  EXPECT_FLOAT_EQ(p.x, 2);
  EXPECT_FLOAT_EQ(p.y, 1);
  // The first copy lies one depth step of 0.001 in front of -1, although the menu's own star is at
  // z 0.
  EXPECT_NEAR(p.z, -1.001f, 1e-6);
  EXPECT_FALSE(star->activeSelf()) << "the menu's own object stays hidden";
  EXPECT_TRUE(copies[0]->GetComponent<DecorateItem>()->canFollowMouse);
  EXPECT_TRUE(Drawn(copies[0]));

  for (int i = 0; i < 2; ++i) TapCell("category 0");
  copies = Copies("star");
  ASSERT_EQ(copies.size(), 3u);
  // Later copies: scattered by at most a fifth of the point's own coordinates,
  // two depth steps each (the scatter and the tap).
  for (size_t i = 1; i < copies.size(); ++i) {
    p = copies[i]->transform()->position();
    // Each offset is divided by its own coordinate, and the resulting vector has length 0.2.
    // Around (2, 1) that is an ellipse reaching 0.4 to the sides and 0.2 up and down, for example
    // (2.4, 1) or (2, 1.2).
    EXPECT_NEAR(std::hypot((p.x - 2) / 2, (p.y - 1) / 1), 0.2f, 1e-4);
    // For i = 1 this is -1.003 and for i = 2 it is -1.005, so each new copy is drawn in front of
    // the one before.
    EXPECT_NEAR(p.z, -1.001f - 0.002f * i, 1e-5);
  }
  // Decorate taps never write the used list.
  EXPECT_TRUE(T()->selectedItemList.empty());
  EXPECT_EQ(Used(), "?");

  // An item at the origin gets no scatter.
  TapCell("category 1");
  // The second tap is the one that would scatter. A fifth of 0 is 0, so both balls share the same
  // x and y.
  TapCell("category 1");
  for (SceneObject* c : Copies("ball")) {
    EXPECT_FLOAT_EQ(c->transform()->position().x, 0);
    EXPECT_FLOAT_EQ(c->transform()->position().y, 0);
  }
  EXPECT_EQ(Copies("ball").size(), 2u);
}

// Takes one copy through a whole life: dragged onto the menu, gliding back out, caught during the
// glide, dropped in the open and at last dropped on the bin. Each stage starts where the previous
// one left the copy.
TEST_F(DecorateTest, ADraggedItemKeepsItsOffsetGlidesOutOfTheListAndDiesInTheBin) {
  Build();
  AddBin();
  TapCell("category 0");
  SceneObject* copy = Copies("star")[0];
  auto* item = copy->GetComponent<DecorateItem>();
  Step();

  // Grab 0.2 units right of the centre and drop it over the menu (list right edge -3).
  const Vector3 grab{2.2f, 1, 0};
  Press(Screen(grab));
  EXPECT_TRUE(item->followingMouse);
  MoveTo(Screen({-3.8f, 0, 0}));
  // The grab was 0.2 right of the centre, so with the pointer at -3.8 the centre is at -4.0,
  // inside the menu, which spans -5 to -3. That is why the release below starts a glide.
  EXPECT_NEAR(copy->transform()->position().x, -4.0f, 1e-3);
  EXPECT_NEAR(copy->transform()->position().y, 0, 1e-3);
  Release(Screen({-3.8f, 0, 0}));
  ASSERT_TRUE(item->goBackToScreen);
  const float half = item->boxCollider->bounds().extents.x;
  // The target is the list's right edge, a gap of 0.1 and half the item's own width, so the whole
  // box ends up clear of the list and not just its centre.
  EXPECT_NEAR(item->endPosition.x, -3 + 0.1f + half, 1e-4);
  // 8.5 units per second.
  const float x0 = copy->transform()->position().x;
  Step(6);
  EXPECT_NEAR(copy->transform()->position().x - x0, 8.5f * 6 * engine::testing::TestWorld::kDt,
              2e-3);

  // Grabbed mid-glide: the glide stops and the grab offset holds.
  const Vector3 now = copy->transform()->position();
  // The new grab is 0.1 right of the centre and replaces the earlier offset of 0.2: the pointer at
  // 0.6 then puts the centre at 0.5.
  Press(Screen({now.x + 0.1f, now.y, 0}));
  EXPECT_FALSE(item->goBackToScreen);
  MoveTo(Screen({0.6f, -0.5f, 0}));
  EXPECT_NEAR(copy->transform()->position().x, 0.5f, 1e-3);
  Release(Screen({0.6f, -0.5f, 0}));
  EXPECT_FALSE(item->goBackToScreen) << "dropped outside the menu: it stays";
  Step(5);
  EXPECT_NEAR(copy->transform()->position().x, 0.5f, 1e-3);

  // Dropped on the bin: destroyed, gone from the drawn list.
  EXPECT_TRUE(Drawn(copy));
  // The copy is grabbed at its centre this time, so it arrives with its centre exactly on the bin
  // at (3, 2).
  Press(Screen({0.5f, -0.5f, 0}));
  MoveTo(Screen({3, 2, 0}));
  Release(Screen({3, 2, 0}));
  Step();
  EXPECT_TRUE(Copies("star").empty());
  // A destroyed copy may leave a null reference in the list, so only entries that still point to
  // an object are counted.
  EXPECT_EQ(std::count_if(T()->itemsToDrawInSmart.begin(), T()->itemsToDrawInSmart.end(),
                          [](const auto& r) { return r.get() != nullptr; }),
            0);
  bool logged = false;
  for (const auto& e : logs().entries()) logged = logged || e.message == "naikinam ?";
  EXPECT_TRUE(logged);
}

TEST_F(DecorateTest, SavedPositionsAreRoundedToThousandthsWithTiesToEven) {
  Build();
  TapCell("category 0");
  SceneObject* copy = Copies("star")[0];
  auto* item = copy->GetComponent<DecorateItem>();
  // All three values are exact in binary, so they are true ties. 62.5 thousandths go to 62, 187.5
  // to 188 and -1062.5 to -1062. Rounding halves away from zero would give 0.063 and -1.063
  // instead.
  item->MoveTo({0.0625f, 0.1875f, -1.0625f});
  item->SavePositionData();
  ASSERT_TRUE(item->itemData);
  // The item_index of -2 follows the same rule as in the dress-up lists, one less than the cell's
  // id, which is -1 for the first cell of a decorate menu.
  EXPECT_EQ(item->itemData->ToText(),
            R"({"category":0,"pos_x":0.062,"pos_y":0.188,"item_index":-2,"depth_index":-1.062})");
}

TEST_F(DecorateTest, AnItemThatCannotBeDraggedStillRunsTheBinTestOnRelease) {
  Build();
  AddBin();
  TapCell("category 0");
  SceneObject* copy = Copies("star")[0];
  auto* item = copy->GetComponent<DecorateItem>();
  item->canFollowMouse = false;
  // The copy is put on the bin by code, because with canFollowMouse off no drag could bring it
  // there.
  item->MoveTo({3, 2, -1});
  Step();
  item->OnMouseDown();
  EXPECT_FALSE(item->followingMouse);
  item->OnMouseUp();
  Step();
  EXPECT_TRUE(Copies("star").empty());
}

// Gives the arrow tests a suite name of their own. They build their menus themselves and do not
// call Build.
class ArrowTest : public DressUpTest {};

TEST_F(ArrowTest, ArrowsScrollHeldListsAndAListThatFitsHasNone) {
  OpenMenu(0);
  std::vector<SceneObject*> hats;
  for (int i = 0; i < 8; ++i) hats.push_back(Item("hat_" + std::to_string(i), {2, 0, 0}));
  // The four arrows are built alike and never handed to the menu. Only their names set apart those
  // of the item column from those of the category list, so a renamed arrow would not be matched to
  // its list.
  auto arrow = [&](const char* name) {
    SceneObject* o = SceneObject::Create(name);
    o->AddComponent<engine::SpriteRenderer>()->sprite = White();
    o->AddComponent<game::PlayObj>();
    o->AddComponent<game::ScrollViewArrow>();
    return o;
  };
  SceneObject* up = arrow("scroll_itm_up_btn");
  SceneObject* down = arrow("scroll_itm_dn_btn");
  SceneObject* catUp = arrow("scroll_cat_up_btn");
  SceneObject* catDown = arrow("scroll_cat_dn_btn");
  game::ScrollView* menu = DressUpMenu(hats);
  // Set after the menu is built but before its first frame, in place of the tap on the category
  // that the other tests use.
  T()->addFirstItem = true;  // opens the column of the first category
  Step(2);
  CategoryController* column = Column();
  ASSERT_TRUE(column->gameObject()->activeSelf());
  // The menu's own list (one category) fits: its arrows are hidden, it cannot scroll.
  EXPECT_FALSE(catUp->activeSelf());
  EXPECT_FALSE(catDown->activeSelf());
  EXPECT_FALSE(menu->GetComponent<engine::ScrollRect>()->enabled());
  // The column overflows: its hint shows it at its end and runs back at 1100 u/s.
  auto* content = column->GetComponent<engine::ScrollRect>()->content.get();
  // The content's height less the 700 units that are visible is the scroll position at the very
  // end of the list.
  const float end = content->rect().height - 700;
  // The hint may already have started back during the two frames above, so up to three frames of
  // its travel are allowed.
  EXPECT_GT(content->anchoredPosition().y, end - 1100 * 3 * engine::testing::TestWorld::kDt);
  StepSeconds(2);
  EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3);
  // Removes the last trace of the hint, so the arrow distances below are measured from exactly 0.
  content->SetAnchoredPosition({0, 0});

  // Arrows sit at the column's top and bottom, centred on it, at z -1.5.
  auto* rect = column->GetComponent<engine::RectTransform>();
  const Vector3 p = rect->transform()->position();
  // p is the column's top-left corner. Half of its 200 interface units is 1 world unit, and its
  // full height of 700 is the 7 by which the down arrow lies lower.
  EXPECT_NEAR(up->transform()->position().x, p.x + 1, 1e-4);
  EXPECT_NEAR(up->transform()->position().y, p.y + 100.0f / 400, 1e-4);
  EXPECT_NEAR(down->transform()->position().y, p.y - 7 + 100.0f / 400, 1e-4);
  EXPECT_FLOAT_EQ(up->transform()->position().z, -1.5f);

  // "down" held: 350 u/s at the press, 10 faster each frame.
  auto* a = down->GetComponent<game::ScrollViewArrow>();
  a->OnMouseDown();
  const float dt = engine::testing::TestWorld::kDt;
  Step(3);
  EXPECT_NEAR(content->anchoredPosition().y, (350 + 360 + 370) * dt, 0.05f);
  a->OnMouseUp();
  const float y = content->anchoredPosition().y;
  auto* u = up->GetComponent<game::ScrollViewArrow>();
  u->OnMouseDown();
  Step();
  // Each press starts again at 350, so the speed gained by the down arrow is not carried over, and
  // the up arrow moves the list the other way.
  EXPECT_NEAR(content->anchoredPosition().y, y - 350 * dt, 0.05f);
  u->OnMouseUp();

  // Held through the pointer, half over the list: the arrow takes it, no cell does.
  const float before = content->anchoredPosition().y;
  const engine::Vector2 at = Screen(down->transform()->position());
  Press(at);
  EXPECT_TRUE(a->IsPressed());
  Step(3);
  Release(at);
  EXPECT_FALSE(a->IsPressed());
  EXPECT_GT(content->anchoredPosition().y, before + 10);
  EXPECT_TRUE(T()->selectedItemList.empty());
}

TEST_F(ArrowTest, AddFirstItemSkipsTheRemoveCellAndHorizontalArrowsAreTurned) {
  OpenMenu(0);
  SceneObject* hat = Item("hat_0", {2, 0, 0});
  T()->dressupMode = true;
  T()->oneColumnMode = true;
  // The remove cell comes first in this menu, and choosing it would put nothing on, so the
  // automatic choice has to take the cell after it.
  T()->addFirstItem = true;
  game::ScrollView* menu = Menu(true);
  menu->AddMainCategory({White()}, kSpace, 1, std::vector<SceneObject*>{hat});
  Step(2);
  EXPECT_TRUE(hat->activeSelf()) << "the second cell's item, not the remove cell";

  SceneObject* top = SceneObject::Create("t");
  top->AddComponent<engine::SpriteRenderer>()->sprite = White();
  auto* tp = top->AddComponent<game::PlayObj>();
  SceneObject* bottom = SceneObject::Create("b");
  bottom->AddComponent<engine::SpriteRenderer>()->sprite = White();
  bottom->AddComponent<game::PlayObj>();
  Step();
  menu->horizontal = true;
  auto* rect = menu->GetComponent<engine::RectTransform>();
  // PlaceArrows is called directly with two plain objects, so only the placing and turning are
  // checked, without any scrolling.
  menu->PlaceArrows(top, bottom, rect);
  const Vector3 p = rect->transform()->position();
  // When the menu is horizontal the offsets change axes: the quarter unit and the 7 now apply to
  // x, and the half width of 1 applies to y.
  EXPECT_NEAR(top->transform()->position().x, p.x - 100.0f / 400, 1e-4);
  EXPECT_NEAR(top->transform()->position().y, p.y + 1, 1e-4);
  EXPECT_NEAR(bottom->transform()->position().x, p.x + 7 - 100.0f / 400, 1e-4);
  EXPECT_FLOAT_EQ(tp->eulerAngles().z, 90);
}

}  // namespace
