// Text form of the used and bought records and of their two saved lists.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/test_world.h"
#include "game/activities/saved_item_lists.h"
#include "game/activities/template45_item.h"

namespace game {
namespace {

// One set of values drives both records. The item takes all five numbers, while the purchase is
// built from `category` and `index` alone, so `purchase_text` shows zeros for both positions and
// the depth.
struct RecordCase {
  int category;
  double x, y;
  int index;
  double z;
  const char* item_text;
  const char* purchase_text;
};

// Pins the exact characters, since the text is what gets saved: no spaces, fixed key order, whole
// doubles without a decimal point and a two-digit exponent, as in 1e-4 giving `1e-04`. Rounded
// inputs show up too: 0.0625 is 62.5 thousandths, a tie that goes to the even 62 and prints as
// `0.062`.
TEST(ItemRecords, TextOfBothRecordsIsCompactInFieldOrder) {
  const RecordCase cases[] = {
      {0, 0, 0, 0, 0, R"({"category":0,"pos_x":0,"pos_y":0,"item_index":0,"depth_index":0})",
       R"({"category":0,"pos_x":0,"pos_y":0,"item_index":0,"depth_index":0})"},
      {1, RoundToThousandths(0.0625), RoundToThousandths(0.1875), 3, RoundToThousandths(-1.0015),
       R"({"category":1,"pos_x":0.062,"pos_y":0.188,"item_index":3,"depth_index":-1.002})",
       R"({"category":1,"pos_x":0,"pos_y":0,"item_index":3,"depth_index":0})"},
      {12, -2.5, RoundToThousandths(-0.0625), -1, -1.001,
       R"({"category":12,"pos_x":-2.5,"pos_y":-0.062,"item_index":-1,"depth_index":-1.001})",
       R"({"category":12,"pos_x":0,"pos_y":0,"item_index":-1,"depth_index":0})"},
      {-3, 1e-4, 123456.789, 2147483647, 0.1,
       R"({"category":-3,"pos_x":1e-04,"pos_y":123456.789,"item_index":2147483647,"depth_index":0.1})",
       R"({"category":-3,"pos_x":0,"pos_y":0,"item_index":2147483647,"depth_index":0})"},
  };
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.item_text);
    // The initialiser is positional: category, x, y, index, then depth. Reordering the record's
    // fields would silently swap values here.
    const Template45Item item{c.category, c.x, c.y, c.index, c.z};
    EXPECT_EQ(item.ToText(), c.item_text);
    Template45Item back;
    ASSERT_TRUE(Template45Item::FromText(item.ToText(), back));
    // Doubles are compared exactly, so the text has to carry enough digits to restore the same
    // value, not a near one.
    EXPECT_EQ(back, item);

    const Template45Purchase bought{c.category, 0, 0, c.index, 0};
    EXPECT_EQ(bought.ToText(), c.purchase_text);
    Template45Purchase bought_back;
    ASSERT_TRUE(Template45Purchase::FromText(bought.ToText(), bought_back));
    EXPECT_EQ(bought_back, bought);
  }
}

// The tie rule applies to the widened value, not to the decimal that was typed. 0.3125f is exact,
// so 312.5 goes to the even 312. 0.0005f widens to slightly more than 0.0005, so it is no tie and
// rounds up to 0.001; 1.2345f likewise becomes 1.235.
TEST(ItemRecords, RoundingToThousandthsTiesToEven) {
  // Float positions widened to double, as the decorate items save them.
  const std::pair<float, double> cases[] = {
      {0.0625f, 0.062}, {0.1875f, 0.188},  {-0.0625f, -0.062}, {0.0005f, 0.001},
      {2.0f, 2.0},      {-1.001f, -1.001}, {0.3125f, 0.312},   {1.2345f, 1.235},
  };
  // The comparison has no tolerance: the result must be the very double that the literal `want`
  // denotes.
  for (auto [in, want] : cases) EXPECT_EQ(RoundToThousandths(double(in)), want) << in;
}

// The readers take any JSON spelling of a number, even for the integer fields: `2.0` reads as
// category 2 and `3e0` as index 3. Spaces between tokens are accepted as well.
TEST(ItemRecords, ReadersAcceptAnyNumberForm) {
  Template45Item r;
  ASSERT_TRUE(Template45Item::FromText(
      R"({ "category": 2.0, "pos_x": 1E-1, "pos_y": -0, "item_index": 4, "depth_index": -1e0 })",
      r));
  // `-0` passes as 0 because the two compare equal.
  EXPECT_EQ(r, (Template45Item{2, 0.1, 0, 4, -1}));
  Template45Purchase p;
  ASSERT_TRUE(Template45Purchase::FromText(
      R"({"category":1,"pos_x":0.0,"pos_y":0,"item_index":3e0,"depth_index":0})", p));
  EXPECT_EQ(p, (Template45Purchase{1, 0, 0, 3, 0}));
  // Rejected by both readers: empty or broken text, an object without fields, an array of five
  // numbers, a category given as a string, and a record that lacks `depth_index`.
  for (const char* bad : {"", "}", "{}", "[1,2,3,4,5]", R"({"category":"1","pos_x":0,"pos_y":0,
      "item_index":0,"depth_index":0})",
                          R"({"category":1,"pos_x":0,"pos_y":0,"item_index":0})"}) {
    EXPECT_FALSE(Template45Item::FromText(bad, r)) << bad;
    EXPECT_FALSE(Template45Purchase::FromText(bad, p)) << bad;
  }
}

// Writes lists and reads them back, comparing record texts rather than parsed records, so a reader
// that reformatted a record would fail.
TEST(SavedItemLists, ListsOfZeroOneAndThreeRecordsReadBack) {
  EXPECT_EQ(SavedItemLists::UsedItemsKey("7"), "_Scene_id_7_Used_Items");
  EXPECT_EQ(SavedItemLists::PurchasedItemsKey("7"), "_Scene_id_7_Purchased_Items");
  const std::vector<std::string> lists[] = {
      {},
      {Template45Item{1, 0, 0, -1, 0}.ToText()},
      {Template45Item{0, 1.5, -2.25, 0, -1.001}.ToText(),
       Template45Item{3, 0.062, 0.188, 7, -1.002}.ToText(),
       Template45Item{3, 4, 5, 2, -1.003}.ToText()},
  };
  for (const auto& records : lists) {
    const std::string used = SavedItemLists::UsedItemsValue(records);
    EXPECT_EQ(SavedItemLists::ReadUsedItems(used), records) << used;
    // Purchases use the loop position as category and that plus 2 as index, so three records hold
    // (0, 2), (1, 3) and (2, 4) and a swapped order would show.
    std::vector<std::string> bought;
    for (std::size_t i = 0; i < records.size(); ++i)
      bought.push_back(Template45Purchase{int(i), 0, 0, int(i) + 2, 0}.ToText());
    const std::string value = SavedItemLists::PurchasedItemsValue(bought);
    EXPECT_EQ(SavedItemLists::ReadPurchasedItems(value), bought) << value;
  }
  // The two lists differ when empty: used items give an empty string, purchases keep their wrapper
  // around an empty array.
  EXPECT_EQ(SavedItemLists::UsedItemsValue({}), "");
  EXPECT_EQ(SavedItemLists::PurchasedItemsValue({}), R"({"bought_items":[]})");
  // The writer joins its strings as they stand, without checking that they are item records.
  EXPECT_EQ(SavedItemLists::UsedItemsValue({"{\"a\":1}", "{\"b\":2}"}),
            R"({"items":[{"a":1},{"b":2}]})");
  // An empty stored list of used items is skipped, not read as a record.
  EXPECT_TRUE(SavedItemLists::ReadUsedItems(R"({"items":[]})").empty());
}

// A read never fails outright. It returns what it could recover, and a damaged value logs one
// warning however many pieces were bad.
TEST(SavedItemLists, MalformedValuesYieldTheReadableRecordsAndOneWarning) {
  const std::string a = Template45Item{1, 0, 0, 2, 0}.ToText();
  const std::string b = Template45Item{2, 0.5, 0.25, 0, -1.001}.ToText();
  // Damage between records costs just the bad piece: with `oops}` between `a` and `b`, both
  // survive. A missing `]}` at the end or the other list's key loses everything. An empty value
  // counts as no list and logs nothing.
  struct Case {
    std::string value;
    std::vector<std::string> records;
    int warnings;
  } cases[] = {
      {"", {}, 0},
      {"{", {}, 1},
      {"]}", {}, 1},
      {"{\"items\":[", {}, 1},
      {"garbage that is long enough", {}, 1},
      {"{\"items\":[" + a + ",oops}," + b + "]}", {a, b}, 1},
      {"{\"items\":[" + a + ",{\"category\":1}]}", {a}, 1},
      {"{\"items\":[" + a + "," + b, {}, 1},
      // Another writer's spacing still gives its records.
      {"{ \"items\" : [ " + a + " , " + b + " ] }", {a, b}, 1},
      {"{\"bought_items\":[" + a + "]}", {}, 1},
      {"{\"items\":[" + a + "," + b + "]}", {a, b}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // A new capture for each case keeps the warning count to this one read.
    engine::testing::LogCapture logs;
    EXPECT_EQ(SavedItemLists::ReadUsedItems(c.value), c.records);
    EXPECT_EQ(logs.Count(engine::LogType::Warning), c.warnings);
  }
  // This capture spans both reads below, so the expected 2 is one warning for the stray `x` and
  // one for the cut-off value.
  engine::testing::LogCapture logs;
  const std::string p = Template45Purchase{1, 0, 0, 3, 0}.ToText();
  EXPECT_EQ(SavedItemLists::ReadPurchasedItems("{\"bought_items\":[" + p + ",x]}"),
            std::vector<std::string>{p});
  EXPECT_EQ(SavedItemLists::ReadPurchasedItems("{\"bought"), std::vector<std::string>{});
  EXPECT_EQ(logs.Count(engine::LogType::Warning), 2);
}

}  // namespace
}  // namespace game
