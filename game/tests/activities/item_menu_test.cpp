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
