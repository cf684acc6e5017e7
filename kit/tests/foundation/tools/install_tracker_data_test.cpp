/*
 * Checks the install record's JSON form, the fields packed into its source text, and how broken
 * input is handled. A source reads bundle;version;test;variant, and the accessors split it on
 * demand. A single record with a wrong type is refused whole, whereas a list drops its bad records
 * and keeps the good ones.
 */
#include "kit/foundation/tools/install_tracker_data.h"

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/testing/test_world.h"
#include "kit/foundation/app_config/ab_testing.h"

namespace {

using WimoWORKS::InstallTrackerData;

TEST(InstallTrackerDataTest, JsonTextIsExact) {
  InstallTrackerData d = InstallTrackerData::FromFields(
      "com.a.free;1002003;4;2", "utm_source=x&y=\"z\"", "cross_promo", "com.b.free", 1767225600);
  // Compared as text, so member order, quote escaping and the lack of spaces are all fixed.
  EXPECT_EQ(d.ToJson(),
            "{\"source\":\"com.a.free;1002003;4;2\",\"referrer\":\"utm_source=x&y=\\\"z\\\"\","
            "\"keyword\":\"cross_promo\",\"target\":\"com.b.free\",\"timestamp\":1767225600}");
  EXPECT_EQ(InstallTrackerData().ToJson(),
            "{\"source\":\"\",\"referrer\":\"\",\"keyword\":\"\",\"target\":\"\",\"timestamp\":0}");
  // Non-ASCII text stays UTF-8.
  EXPECT_EQ(
      InstallTrackerData::FromFields("", "", "föx", "", 1).ToJson(),
      "{\"source\":\"\",\"referrer\":\"\",\"keyword\":\"föx\",\"target\":\"\",\"timestamp\":1}");
}

class InstallTrackerCreateTest : public engine::testing::EngineTest {};

TEST_F(InstallTrackerCreateTest, CreatingConstructorStampsThisAppAndNow) {
  // The version goes into the source as a code: 1.2.3 becomes 1002003.
  engine::Application::SetVersion("1.2.3");
  WimoWORKS::ABTesting::test_id = 12;
  WimoWORKS::ABTesting::variant_id = 3;
  // The arguments are keyword, target and referrer, an order unlike that of FromFields. The absent
  // keyword is written as "".
  InstallTrackerData d(std::nullopt, std::string("com.b.free"), std::string("ref"));
  // The timestamp is the test clock in whole seconds, 2026-01-01 00:00 UTC.
  EXPECT_EQ(d.ToJson(),
            "{\"source\":\"com.wimo.demo;1002003;12;3\",\"referrer\":\"ref\",\"keyword\":\"\","
            "\"target\":\"com.b.free\",\"timestamp\":1767225600}");
  EXPECT_EQ(d.SourceBundleId(), "com.wimo.demo");
  EXPECT_EQ(d.SourceVersion(), 1002003);
  EXPECT_EQ(d.SourceABTestId(), 12);
  EXPECT_EQ(d.SourceABTestVariantId(), 3);
}

TEST(InstallTrackerDataTest, SourcePartsAndNumbers) {
  struct Case {
    const char* source;
    const char* bundle;
    int version, test, variant;
  };
  // Each number is read on its own: x5 gives 0 and leaves 4 and 2 intact. Blanks around a number
  // and a sign are accepted, but 1.5 and "3 4" are not. 2147483648 is one more than a 32-bit int
  // holds and gives 0. Missing parts are 0 and parts after the fourth are ignored.
  const Case cases[] = {
      {"com.a;1002003;4;2", "com.a", 1002003, 4, 2},
      {"", "", 0, 0, 0},
      {"com.a;5", "com.a", 5, 0, 0},
      {"com.a;x5;4;2", "com.a", 0, 4, 2},
      {"com.a; +7 ;-3;", "com.a", 7, -3, 0},
      {";;;9", "", 0, 0, 9},
      {"com.a;2147483648;1.5;3 4", "com.a", 0, 0, 0},
      {"com.a;1;2;3;4;5", "com.a", 1, 2, 3},
  };
  for (const Case& c : cases) {
    auto d = InstallTrackerData::FromFields(c.source, "", "", "", 0);
    EXPECT_EQ(d.SourceBundleId(), c.bundle) << c.source;
    EXPECT_EQ(d.SourceVersion(), c.version) << c.source;
    EXPECT_EQ(d.SourceABTestId(), c.test) << c.source;
    EXPECT_EQ(d.SourceABTestVariantId(), c.variant) << c.source;
  }
}

TEST(InstallTrackerDataTest, ReadingMapsMembersByNameWithDefaults) {
  // Member order doesn't matter, the unknown "extra" is passed over, and absent members keep their
  // empty or zero defaults.
  auto d = InstallTrackerData::FromJson(
      "{\"timestamp\":42,\"target\":\"com.b\",\"extra\":[1],\"keyword\":\"k\"}");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Timestamp(), 42);
  EXPECT_EQ(d->Target(), "com.b");
  EXPECT_EQ(d->Keyword(), "k");
  EXPECT_EQ(d->Referrer(), "");
  EXPECT_EQ(d->SourceBundleId(), "");
  EXPECT_EQ(d->SourceVersion(), 0);

  // Types are not converted: a quoted "1" is no timestamp, and neither is 1.5.
  for (const char* bad :
       {"[]", "\"text\"", "{\"timestamp\":\"1\"}", "{\"source\":5}", "{\"timestamp\":1.5}", "{"}) {
    std::string error;
    EXPECT_FALSE(InstallTrackerData::FromJson(bad, &error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

class InstallTrackerListTest : public engine::testing::EngineTest {};

TEST_F(InstallTrackerListTest, MalformedRecordsAreLoggedAndSkipped) {
  auto list = InstallTrackerData::ListFromJson(
      "[\"junk\",{\"target\":\"com.b\",\"timestamp\":\"yesterday\"},"
      "{\"source\":\"com.a;1;0;0\",\"target\":\"com.b\",\"timestamp\":5},7]");
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 1u);
  EXPECT_EQ((*list)[0].SourceBundleId(), "com.a");
  // One error for each bad element: "junk", the record with a text timestamp, and 7.
  EXPECT_EQ(logs().Count(engine::LogType::Error), 3);
  // The index counts from zero, so record 1 is the second element.
  EXPECT_TRUE(logs().Contains("skipped tracker record 1"));

  for (const char* bad : {"", "{}", "not json", "{\"a\":1}"}) {
    std::string error;
    EXPECT_FALSE(InstallTrackerData::ListFromJson(bad, &error)) << bad;
    EXPECT_FALSE(error.empty());
  }
  // An empty array is a valid list with no records, unlike the texts above, which give no list at
  // all.
  auto empty = InstallTrackerData::ListFromJson("[]");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
}

}  // namespace
