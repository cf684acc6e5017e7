/*
 * Checks how a user is given an A/B test and variant, and how that choice survives later runs. The
 * rule tests call the country match and the draw directly, with a fixed country and a fixed random
 * number. The fixture tests send whole configuration texts through AppConfig::InitData, with
 * percentages of 0 or 1 so that chance plays no part. A choice made on the first run is saved in
 * SavedData, from which ABTesting::Init restores it after Restart(), so SavedData must be
 * initialised before it.
 */
#include "kit/foundation/app_config/ab_testing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/test_world.h"
#include "kit/foundation/app_config/app_config.h"
#include "kit/foundation/config/app_config_ab_test.h"
#include "kit/foundation/saved_data/saved_data.h"

namespace {

using WimoWORKS::ABTesting;
using WimoWORKS::AppConfig;
using WimoWORKS::AppConfigABTest;
using WimoWORKS::SavedData;

void SetCountry(const std::string& country) {
  // A fresh record replaces the one of the case before, so just the country is set.
  AppConfig::info.emplace();
  AppConfig::info->country = country;
}

AppConfigABTest AbTest(double percentage, const std::string& countries) {
  AppConfigABTest t;
  t.percentage = percentage;
  t.enabled_countries = countries;
  return t;
}

TEST(ABTestingRules, CountryListsMatchExactlyWithoutTrimmingOrCaseFolding) {
  struct Case {
    const char* country;
    const char* list;
    bool expected;
  };
  // The list is split at semicolons and each piece is compared whole, so "US; DE" fails on the
  // blank before DE. Empty pieces do no harm, as in ";DE;". "ALL" works as the entire list and not
  // as one piece of it, hence false for "ALL;US".
  const Case cases[] = {
      {"DE", "", false},       {"DE", "ALL", true},      {"XX", "ALL", true},
      {"DE", "all", false},    {"DE", "DE", true},       {"DE", "US;DE", true},
      {"DE", "US; DE", false}, {"DE", "de", false},      {"DE", "DEU", false},
      {"DE", " DE", false},    {"DE", "US;DE;GB", true}, {"DE", "US;GB", false},
      {"DE", ";DE;", true},    {"DE", "ALL;US", false},
  };
  for (const Case& c : cases) {
    SetCountry(c.country);
    EXPECT_EQ(ABTesting::CountriesStringHasCurrentCountry(c.list), c.expected)
        << "country '" << c.country << "', list '" << c.list << "'";
  }
}

TEST(ABTestingRules, PercentagesAccumulateOverEligibleTestsAndADrawOnASumGoesToTheNext) {
  SetCountry("DE");
  struct Case {
    std::vector<AppConfigABTest> tests;
    double r;
    int chosen;
  };
  // The sums are 0.25 and 0.75. A draw picks the first test whose sum is above it, so 0.2499 gives
  // index 0, 0.25 gives index 1, and 0.75 gives -1, no test.
  const std::vector<AppConfigABTest> two = {AbTest(0.25, "ALL"), AbTest(0.5, "DE")};
  // The test for another country adds nothing to the sum: the second one covers draws from 0 to
  // below 0.5. The result is still its index in the full list, 1.
  const std::vector<AppConfigABTest> skipped = {AbTest(0.25, "US"), AbTest(0.5, "ALL")};
  const std::vector<AppConfigABTest> full = {AbTest(0.5, "ALL"), AbTest(0.5, "ALL")};
  // Three ways to get no share: a percentage of 0, an empty country list, and a code in the wrong
  // case.
  const std::vector<AppConfigABTest> none = {AbTest(0.0, "ALL"), AbTest(0.75, ""),
                                             AbTest(0.5, "de")};
  const Case cases[] = {
      {two, 0.0, 0},      {two, 0.2499, 0},  {two, 0.25, 1},      {two, 0.7499, 1},
      {two, 0.75, -1},    {two, 0.9999, -1}, {skipped, 0.0, 1},   {skipped, 0.25, 1},
      {skipped, 0.5, -1}, {full, 0.5, 1},    {full, 0.999999, 1}, {none, 0.0, -1},
      {none, 0.5, -1},    {{}, 0.0, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ABTesting::ChooseTest(c.tests, c.r), c.chosen)
        << "r = " << c.r << " over " << c.tests.size() << " tests";
}

class ABTestingTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // ABTesting::Init reads the stored ids, so the saved data has to be loaded first.
    SavedData::Init();
    ABTesting::Init();
  }
  // Applies a configuration text as the cache or packaged copy would.
  void Apply(const std::string& tests) {
    // The country DE in this text is what the lists in the tests are matched against.
    std::string text =
        R"({"info":{"bundle_id":"b","country":"DE"},"settings":{"ab_tests":)" + tests + "}}";
    ASSERT_TRUE(AppConfig::InitData(text));
  }
  // Saves, ends the app and starts the kit again on the same data folder.
  void Restart() {
    SavedData::Save();
    // The save runs in the background. Restarting before it is on disk would lose the assignment
    // that the next run should find.
    ASSERT_TRUE(SavedData::WaitForPendingSaves(10));
    tw().Restart();  // the kit's statics start over, as in a new process
    SavedData::Init();
    ABTesting::Init();
  }
  static std::string OneTest(int test_id, const std::string& variants) {
    // A share of 1 covers every draw below 1, so the test is chosen whatever the random number.
    return R"({"enabled_countries":"ALL","tests":[{"test_id":)" + std::to_string(test_id) +
           R"(,"percentage":1,"enabled_countries":"DE;US","variants":)" + variants + "}]}";
  }
};

TEST_F(ABTestingTest, AFirstRunAssignmentIsStoredAndRestoredOnLaterRunsWithoutReassigning) {
  ASSERT_TRUE(SavedData::first_run);
  // On a first run nothing is decided until a configuration arrives.
  EXPECT_EQ(ABTesting::state(), ABTesting::STATE_INITIALIZING);
  Apply(OneTest(7, R"([{"variant_id":3,"parameters":"{\"speed\":2}"}])"));
  EXPECT_EQ(ABTesting::state(), ABTesting::STATE_ENABLED);
  EXPECT_EQ(ABTesting::test_id, 7);
  EXPECT_EQ(ABTesting::variant_id, 3);
  EXPECT_EQ(ABTesting::variant_parameters, "{\"speed\":2}");
  EXPECT_TRUE(logs().Contains("ABTesting selected test: 7, variant: 3"));
  // The key is spelled out because it names data on users' devices; under another name a stored
  // assignment would not be found.
  EXPECT_EQ(SavedData::GetInt("ab_test_id"), 7);
  // A second application in the same run keeps the assignment.
  Apply(OneTest(8, R"([{"variant_id":1,"parameters":"x"}])"));
  EXPECT_EQ(ABTesting::test_id, 7);

  Restart();
  EXPECT_FALSE(SavedData::first_run);
  // Checked before a configuration is applied in this run, so the values can come from the saved
  // data alone.
  EXPECT_EQ(ABTesting::state(), ABTesting::STATE_ENABLED);
  EXPECT_EQ(ABTesting::test_id, 7);
  EXPECT_EQ(ABTesting::variant_id, 3);
  EXPECT_EQ(ABTesting::variant_parameters, "{\"speed\":2}");
  // A later run's configuration never reassigns.
  Apply(OneTest(8, R"([{"variant_id":1,"parameters":"x"}])"));
  EXPECT_EQ(ABTesting::test_id, 7);
  EXPECT_EQ(ABTesting::variant_id, 3);
}

TEST_F(ABTestingTest, ATestIdSetByTheConsoleIsRestoredWithItsVariant) {
  Apply(R"({"enabled_countries":"ALL","tests":[]})");
  EXPECT_EQ(ABTesting::state(), ABTesting::STATE_DISABLED);
  // These statics are lost in the restart. The two SetInt calls below carry the choice over.
  ABTesting::test_id = 12;
  ABTesting::variant_id = 4;
  SavedData::SetInt(ABTesting::KEY_AB_TEST_ID, 12);
  SavedData::SetInt(ABTesting::KEY_AB_TEST_VARIANT_ID, 4);
  Restart();
  // The first run ended as disabled, so a stored test id is enough to enable the state.
  EXPECT_EQ(ABTesting::state(), ABTesting::STATE_ENABLED);
  EXPECT_EQ(ABTesting::variant_id, 4);
  EXPECT_FALSE(ABTesting::variant_parameters.has_value()) << "none was stored";
}

struct NoAssignmentCase {
  const char* name;
  const char* ab_tests;
};

class ABTestingNoAssignmentTest : public ABTestingTest,
                                  public ::testing::WithParamInterface<NoAssignmentCase> {};

TEST_P(ABTestingNoAssignmentTest, LeavesTheStateDisabledForThisAndLaterRuns) {
  Apply(GetParam().ab_tests);
  EXPECT_EQ(ABTesting::state(), ABTesting::STATE_DISABLED);
  EXPECT_EQ(ABTesting::test_id, 0);
  // No id may be written. A stored one would turn the state to enabled at the next start.
  EXPECT_FALSE(SavedData::HasKey(ABTesting::KEY_AB_TEST_ID));
  // The second run gets no configuration: without a stored id and past the first run, Init alone
  // settles on disabled.
  Restart();
  EXPECT_EQ(ABTesting::state(), ABTesting::STATE_DISABLED);
}

// The cases stop at different steps: no tests to look at, a share of zero that no draw falls into,
// a test without countries of its own, and a test that is drawn but has no variant to give.
INSTANTIATE_TEST_SUITE_P(
    Configurations, ABTestingNoAssignmentTest,
    ::testing::Values(
        NoAssignmentCase{"EmptyBlock", "{}"},
        NoAssignmentCase{"SumOfZero",
                         R"({"enabled_countries":"ALL","tests":[{"test_id":3,"percentage":0,)"
                         R"("enabled_countries":"ALL","variants":[{"variant_id":1}]}]})"},
        // Only the top-level list holds the country; the test's own list is empty.
        NoAssignmentCase{"OwnListEmpty",
                         R"({"enabled_countries":"DE","tests":[{"test_id":3,"percentage":1,)"
                         R"("variants":[{"variant_id":1}]}]})"},
        NoAssignmentCase{"ChosenTestWithoutVariants",
                         R"({"enabled_countries":"ALL","tests":[{"test_id":3,"percentage":1,)"
                         R"("enabled_countries":"ALL","variants":[]}]})"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
