/*
 * Checks the path from the JSON resource to the page: rows are parsed, GetTests turns them into
 * test objects, TestIntegration makes a report for each, and the controller shows the reports and
 * decides from their headers whether to run again. The earlier tests take these stages one at a
 * time, without a controller. The later ones hand scripted tests to a controller and step the
 * clock, since the first run starts only after 5 seconds. A scripted test returns the listed check
 * results, so each outcome can be forced and the runs counted.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/file_util.h"
#include "engine/core/time.h"
#include "engine/scene/resources.h"
#include "integration_tests_fixture.h"
#include "kit/console/tabs/integration_tests/integration_test_registry.h"
#include "kit/console/tabs/integration_tests/integration_test_types.h"

namespace integration_tests_test {
namespace {

using WimoWORKS::IntegrationTestData;
using WimoWORKS::IntegrationTestDataRoot;
using WimoWORKS::IntegrationTestRegistry;

// --- the default check sequence ----------------------------------------------

struct SequenceCase {
  // Printed with a failed expectation to tell which case of the table it belongs to.
  const char* label;
  std::vector<Result> checks;  // packages, symbols, configs, initialised
  // A failed check makes the header Failed, but a warning from the configs or from start-up makes
  // it Warning even when an earlier check failed. Warnings from the first two checks do not count.
  // The difference matters to the controller, which repeats its runs for a Failed header and stops
  // for a Warning.
  Result header;
  std::vector<std::string> lines;  // after the header
};

TEST(IntegrationTestSequence, EachCheckResultGivesItsLineAndTheHeaderRule) {
  const std::vector<SequenceCase> cases = {
      {"all pass",
       {Result::Succeeded, Result::Succeeded, Result::Succeeded, Result::Succeeded},
       Result::Succeeded,
       {"Packages were added", "Scripting symbols were added", "Configs were loaded",
        "Packages were initialised"}},
      {"packages fail",
       {Result::Failed, Result::Succeeded, Result::Succeeded, Result::Succeeded},
       Result::Failed,
       {"Packages were not added", "Scripting symbols were added", "Configs were loaded",
        "Packages were initialised"}},
      {"packages and symbols warn: no lines, no warning",
       {Result::Warning, Result::Warning, Result::Succeeded, Result::Succeeded},
       Result::Succeeded,
       {"Configs were loaded", "Packages were initialised"}},
      {"symbols fail",
       {Result::Succeeded, Result::Failed, Result::Succeeded, Result::Succeeded},
       Result::Failed,
       {"Packages were added", "Scripting symbols were not added", "Configs were loaded",
        "Packages were initialised"}},
      {"configs fail",
       {Result::Succeeded, Result::Succeeded, Result::Failed, Result::Succeeded},
       Result::Failed,
       {"Packages were added", "Scripting symbols were added", "Configs were not loaded",
        "Packages were initialised"}},
      {"configs warn",
       {Result::Succeeded, Result::Succeeded, Result::Warning, Result::Succeeded},
       Result::Warning,
       {"Packages were added", "Scripting symbols were added", "Configs were loaded",
        "Packages were initialised"}},
      {"start-up fails",
       {Result::Succeeded, Result::Succeeded, Result::Succeeded, Result::Failed},
       Result::Failed,
       {"Packages were added", "Scripting symbols were added", "Configs were loaded",
        "Packages were not initialised"}},
      {"start-up warns over a failed package check",
       {Result::Failed, Result::Succeeded, Result::Succeeded, Result::Warning},
       Result::Warning,
       {"Packages were not added", "Scripting symbols were added", "Configs were loaded",
        "Ad services disabled"}},
      {"a configuration warning outranks failed symbols",
       {Result::Succeeded, Result::Failed, Result::Warning, Result::Succeeded},
       Result::Warning,
       {"Packages were added", "Scripting symbols were not added", "Configs were loaded",
        "Packages were initialised"}},
  };
  for (const SequenceCase& c : cases) {
    // A new test object for each case keeps results and information lines from leaking into the
    // next.
    ScriptedTest test("Probe", c.checks);
    const IntegrationTestReport report = test.TestIntegration();
    ASSERT_FALSE(report.empty()) << c.label;
    EXPECT_EQ(report[0].text, "Probe") << c.label;
    EXPECT_EQ(report[0].result, c.header) << c.label;
    std::vector<std::string> texts;
    for (size_t i = 1; i < report.size(); ++i) texts.push_back(report[i].text);
    EXPECT_EQ(texts, c.lines) << c.label;
    // Each line carries its check's own result (a warning of the first two adds none).
    for (size_t i = 1; i < report.size(); ++i) {
      if (report[i].text == "Packages were not added" ||
          report[i].text == "Scripting symbols were not added") {
        EXPECT_EQ(report[i].result, Result::Failed) << c.label;
      }
    }
  }
}

TEST(IntegrationTestSequence, APlaceholderReportsOnlyThatItsClassIsMissing) {
  // The fields are set by hand to the state GetTests gives a row whose class is unknown. None of
  // the four checks is reported, and the class name serves as the header.
  IntegrationTest placeholder;
  placeholder.name = "WimoWORKS.GoneTest";
  placeholder.class_not_found = true;
  EXPECT_EQ(placeholder.TestIntegration(),
            (IntegrationTestReport{{"WimoWORKS.GoneTest", Result::Failed},
                                   {"Could not find test class", Result::Failed}}));
}

TEST(IntegrationTestSequence, InformationLinesFollowOnlyTheConfigurationLine) {
  // Only three results are given; the fourth check, initialisation, then counts as succeeded, as
  // the last line of the report shows.
  ScriptedTest test("Keys", {Result::Succeeded, Result::Succeeded, Result::Failed});
  test.info = {"App key: 1", "Placement: 2"};
  IntegrationTestReport report = test.TestIntegration();
  // The header and four checks make five items. The information is joined into the text of the
  // configuration item with line breaks, so it adds no items and shares that item's result.
  ASSERT_EQ(report.size(), 5u);
  EXPECT_EQ(report[1].text, "Packages were added");
  EXPECT_EQ(report[2].text, "Scripting symbols were added");
  EXPECT_EQ(report[3],
            (WimoWORKS::IntegrationTestResult{
                "Configs were not loaded\nInfo:\nApp key: 1\nPlacement: 2", Result::Failed}));
  EXPECT_EQ(report[4].text, "Packages were initialised");

  // The list is emptied at the start of every run.
  test.info.clear();
  // The same object runs again, so information left over from the first run would show up here.
  report = test.TestIntegration();
  EXPECT_EQ(report[3].text, "Configs were not loaded");
}

TEST(IntegrationTestSequence, FlagLinesAreGreenOnlyForDefinedFlags) {
  IntegrationTest test;
  // There is one line for each needed flag, in the given order and with repeats kept. The
  // comparison is case sensitive: "gen_a" does not define GEN_A, so both GEN_A lines fail.
  test.needed_scripting_symbols = {"GEN_A", "GEN_B", "GEN_A"};
  test.scripting_define_symbols = {"GEN_B", "gen_a"};
  EXPECT_EQ(test.GetScriptingSymbolsResults(), (IntegrationTestReport{{"GEN_A", Result::Failed},
                                                                      {"GEN_B", Result::Succeeded},
                                                                      {"GEN_A", Result::Failed}}));
}

// --- the list ------------------------------------------------------------------

class IntegrationTestListTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The class names in the resource are plain strings, so the classes must be registered before
    // GetTests can create objects from them.
    WimoWORKS::RegisterIntegrationTestClasses();
  }
  void WriteResource(const std::string& text) {
    root_ = tw().dataPath() + "/assets";
    engine::files::CreateDirectories(root_ + "/resources/Wimoworks");
    // The stream is a temporary and closes at the end of this statement, so the text is on disk
    // before the resource is loaded.
    std::ofstream(root_ + "/resources/Wimoworks/integration_tests.json") << text;
    engine::Resources::SetAssetRoot(root_);
  }
  static std::vector<std::string> Names(const std::vector<std::unique_ptr<IntegrationTest>>& l) {
    std::vector<std::string> out;
    for (const auto& t : l) out.push_back(t->name);
    return out;
  }
  std::string root_;
};

TEST_F(IntegrationTestListTest, GeneralTestsComeFirstThenOnePerEnabledRowWithAClass) {
  WriteResource(R"({"data": [
      {"argument": "singular", "test_class": "WimoWORKS.SingularTest", "enabled": false},
      {"argument": "a", "test_class": "", "enabled": true},
      {"argument": "b", "test_class": "WimoWORKS.DummyTest", "enabled": true},
      {"argument": "c", "test_class": "WimoWORKS.NoSuchTest", "enabled": true},
      {"argument": "d", "test_class": "WimoWORKS.DummyTest", "enabled": true}]})");
  // Of the five rows, the first is disabled and the second has no class, which leaves three. They
  // follow the five general tests in row order, making eight.
  auto tests = IntegrationTestController::GetTests();
  EXPECT_EQ(Names(tests),
            (std::vector<std::string>{"Compliant Test", "Default Packages Test", "Ad Services Test",
                                      "Advertising ID Test", "Android API Level Test", "Dummy Test",
                                      "WimoWORKS.NoSuchTest", "Dummy Test"}));
  ASSERT_EQ(tests.size(), 8u);
  // An unknown class does not drop the row. It yields a placeholder named after the class, so the
  // mistake becomes visible as a failed test.
  EXPECT_TRUE(tests[6]->class_not_found);
  EXPECT_FALSE(tests[5]->class_not_found);
  // Two rows with the same class get separate objects, so neither shares state with the other.
  EXPECT_NE(tests[5].get(), tests[7].get());
  // Every test holds the rows, disabled ones included.
  for (const auto& t : tests) ASSERT_EQ(t->integration_data.data.size(), 5u);
  EXPECT_EQ(tests[0]->integration_data.data[0].argument, "singular");
}

TEST_F(IntegrationTestListTest, WithoutTheResourceNoTestRunsAtAll) {
  // This root has no such resource beneath it. The general tests are left out too, although they
  // do not come from rows.
  engine::Resources::SetAssetRoot(tw().dataPath());
  EXPECT_TRUE(IntegrationTestController::GetTests().empty());
  EXPECT_TRUE(logs().Contains("No test integration data file found!"));
}

TEST_F(IntegrationTestListTest, AnUnreadableResourceIsLoggedAndLeavesTheListEmpty) {
  // The three texts fail in different ways: broken syntax, an array where an object is expected,
  // and a string where a boolean is expected.
  for (const char* text : {R"({"data": [)", R"([1, 2])", R"({"data": [{"enabled": "yes"}]})"}) {
    WriteResource(text);
    // Drops the copy loaded in the previous round, so that the new text is read.
    engine::Resources::UnloadUnusedAssets();
    // Without this, the message from an earlier text would satisfy the check for a later one.
    logs().Clear();
    EXPECT_TRUE(IntegrationTestController::GetTests().empty()) << text;
    EXPECT_TRUE(logs().Contains("Integration test data could not be read")) << text;
  }
}

TEST(IntegrationTestData, FirstRowAndAnyRowRulesDifferOnRepeatedKeys) {
  std::string error;
  auto data = IntegrationTestDataRoot::Parse(R"({"data": [
      {"argument": "singular", "enabled": false},
      {"argument": "singular", "enabled": true},
      {"argument": "Wimo_pulse", "enabled": true}]})",
                                             &error);
  ASSERT_TRUE(data) << error;
  // The first row with the key decides alone, here with false, while the other rule also accepts
  // the second row. Both compare keys case sensitively, so "wimo_pulse" does not find
  // "Wimo_pulse", and a key that is not found counts as disabled.
  EXPECT_FALSE(data->FirstRowEnabled("singular"));
  EXPECT_TRUE(data->AnyRowEnabled("singular"));
  EXPECT_FALSE(data->FirstRowEnabled("wimo_pulse"));
  EXPECT_FALSE(data->AnyRowEnabled("wimo_pulse"));
  EXPECT_FALSE(data->FirstRowEnabled("absent"));
  // Missing keys take their defaults.
  EXPECT_EQ(data->data[0].test_class, "");
}

// --- the runs ------------------------------------------------------------------

class IntegrationRunTest : public IntegrationPageTest {
 protected:
  // Set in the constructor because GoogleTest runs it before SetUp, so the value is already in
  // place there.
  IntegrationRunTest() { open_console_ = false; }
  // Advances the simulated clock in steps of kRunDt, so long waits take little real time.
  void Run(float seconds) { StepSeconds(seconds, kRunDt); }
};

// The first wait is 5 seconds, and after failures the waits are 10, 20 and 40, so the runs fall at
// 5, 15, 35 and 75 seconds.
TEST_F(IntegrationRunTest, AFailingTestRunsAt5Then15Then35SecondsUntilItPasses) {
  auto failing = std::make_unique<ScriptedTest>("Flaky", std::vector<Result>{Result::Failed});
  // Ownership moves to the controller below, so this plain pointer is the only way left to count
  // the runs and change the results.
  ScriptedTest* flaky = failing.get();
  std::vector<std::unique_ptr<IntegrationTest>> tests;
  tests.push_back(std::move(failing));
  IntegrationTestController* c = Controller(std::move(tests));
  const double start = engine::Time::unscaledTime();
  std::vector<double> run_at;
  int seen = 0;
  // 80 seconds take in the fourth run at 75 but would end long before a fifth, 80 seconds after
  // it.
  while (engine::Time::unscaledTime() - start < 80) {
    Step(1, kRunDt);
    // A run is noticed by its count after a step, so the recorded time can be late by a step,
    // which the tolerance of 0.1 allows for.
    if (flaky->runs != seen) {
      seen = flaky->runs;
      run_at.push_back(engine::Time::unscaledTime() - start);
      // The third run has already failed at this point, so the success first counts in the fourth.
      if (seen == 3) flaky->results[0] = Result::Succeeded;
    }
  }
  ASSERT_EQ(run_at.size(), 4u);
  EXPECT_NEAR(run_at[0], 5, 0.1);
  EXPECT_NEAR(run_at[1], 15, 0.1);
  EXPECT_NEAR(run_at[2], 35, 0.1);
  EXPECT_NEAR(run_at[3], 75, 0.1);
  EXPECT_TRUE(c->all_tests_passed);
  // -1 marks the countdown as finished, the same value that makes the page report that all tests
  // passed.
  EXPECT_EQ(c->timer, -1);
  EXPECT_EQ(Status(), "All integration tests passed");
  // Done: no more runs.
  Run(200);
  // 200 seconds are far longer than the next wait of 80 would have been, so a retry could not go
  // unnoticed.
  EXPECT_EQ(flaky->runs, 4);
}

TEST_F(IntegrationRunTest, APausedPageFreezesTheCountdownAndStartsNoRun) {
  std::vector<std::unique_ptr<IntegrationTest>> tests;
  tests.push_back(std::make_unique<ScriptedTest>("Once"));
  // Moving the vector moves the owning pointers and not the tests, so this pointer stays valid
  // while the controller lives.
  auto* once = static_cast<ScriptedTest*>(tests[0].get());
  IntegrationTestController* c = Controller(std::move(tests));
  Run(2);
  const std::string frozen = Status();
  ASSERT_NE(frozen.find("Time till next attempt: "), std::string::npos);
  page->TogglePause();
  Run(10);
  EXPECT_EQ(Status(), frozen);
  EXPECT_EQ(once->runs, 0);
  // 2 of the 5 seconds were used before the pause, so about 3 must remain despite the 10 seconds
  // that passed during it.
  EXPECT_GT(c->timer, 2.9f);
  page->TogglePause();
  // Just more than the 3 seconds left: the countdown resumes where it stopped and does not start
  // again from 5.
  Run(3.1f);
  EXPECT_EQ(once->runs, 1);
}

TEST_F(IntegrationRunTest, AWarningHeaderEndsTheRunsAndAFailedFlagAloneDoesNotKeepThemGoing) {
  // The failed package check would give a Failed header, but the start-up warning overrides it.
  auto warn = std::make_unique<ScriptedTest>(
      "Ads off",
      std::vector<Result>{Result::Failed, Result::Succeeded, Result::Succeeded, Result::Warning});
  // The flag is needed but not defined, so the flags report turns red. That report does not count
  // towards all_tests_passed, which looks only at the tests' own headers.
  warn->needed_scripting_symbols = {"GEN_NEEDED"};
  std::vector<std::unique_ptr<IntegrationTest>> tests;
  tests.push_back(std::move(warn));
  IntegrationTestController* c = Controller(std::move(tests));
  // Just past the first wait of 5 seconds, so exactly one run has taken place.
  Run(5.1f);
  EXPECT_TRUE(c->all_tests_passed);
  EXPECT_EQ(Status(), "All integration tests passed");
  EXPECT_EQ(
      Entries(),
      (std::vector<std::string>{
          Line("Ads off", Result::Warning) + Line("Packages were not added", Result::Failed) +
              Line("Scripting symbols were added", Result::Succeeded) +
              Line("Configs were loaded", Result::Succeeded) +
              Line("Ad services disabled", Result::Warning),
          Line("Scripting Define Symbols", Result::Failed) + Line("GEN_NEEDED", Result::Failed)}));
}

TEST_F(IntegrationRunTest, ARaisedFailureBecomesATwoLineReportAndTheOtherTestsRun) {
  auto thrower = std::make_unique<ScriptedTest>("Thrower");
  // The failure is raised in place of a report. The controller builds one from the test's name and
  // the message, both lines failed, and goes on to the next test.
  thrower->throws = "Boom";
  thrower->needed_scripting_symbols = {"GEN_THROWER"};
  // A test without a name gets "Failed test" as its header, so that its entry can still be told
  // apart.
  auto nameless = std::make_unique<ScriptedTest>("");
  nameless->throws = "No name";
  auto fine = std::make_unique<ScriptedTest>("Fine");
  fine->needed_scripting_symbols = {"GEN_FINE"};
  fine->scripting_define_symbols = {"GEN_FINE"};
  std::vector<std::unique_ptr<IntegrationTest>> tests;
  tests.push_back(std::move(thrower));
  tests.push_back(std::move(nameless));
  tests.push_back(std::move(fine));
  IntegrationTestController* c = Controller(std::move(tests));
  Run(5.1f);
  EXPECT_FALSE(c->all_tests_passed);
  const std::vector<std::string> entries = Entries();
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0], Line("Thrower", Result::Failed) + Line("Boom", Result::Failed));
  EXPECT_EQ(entries[1], Line("Failed test", Result::Failed) + Line("No name", Result::Failed));
  // Searching backwards from position 0 can only match at the start, so this checks the header
  // line and leaves the check lines after it open.
  EXPECT_EQ(entries[2].rfind(Line("Fine", Result::Succeeded), 0), 0u);
  // The thrower adds no flag line.
  EXPECT_EQ(entries[3], Line("Scripting Define Symbols", Result::Succeeded) +
                            Line("GEN_FINE", Result::Succeeded));
  // The run at 5 seconds failed, so the timer was set to 10 and has lost about 0.1 since. The wait
  // after that is already doubled to 20.
  EXPECT_GT(c->timer, 9.8f);
  EXPECT_LE(c->timer, 10);
  EXPECT_EQ(c->next_timer, 20);
}

TEST_F(IntegrationRunTest, WithoutTestsOnlyTheGreenFlagsReportShowsAndAllPassAtOnce) {
  // With no tests there is no header that could fail, so the first run passes. The flags report is
  // still shown, as a green header with no lines under it.
  IntegrationTestController* c = Controller({});
  Run(5.1f);
  EXPECT_EQ(Entries(),
            (std::vector<std::string>{Line("Scripting Define Symbols", Result::Succeeded)}));
  EXPECT_TRUE(c->all_tests_passed);
  EXPECT_EQ(Status(), "All integration tests passed");
}

TEST_F(IntegrationRunTest, TheControllerWaitsWhileThePageIsAbsent) {
  std::vector<std::unique_ptr<IntegrationTest>> tests;
  tests.push_back(std::make_unique<ScriptedTest>("Once"));
  auto* once = static_cast<ScriptedTest*>(tests[0].get());
  IntegrationTestController* c = Controller(std::move(tests));
  // With this pointer empty the controller has no page to report to, so it must hold its
  // countdown.
  Frame()->content_integration_tests = nullptr;
  Run(8);
  EXPECT_EQ(once->runs, 0);
  // Exactly 5, not merely above 0: no time was taken off during 8 seconds, which would otherwise
  // have been enough for a run.
  EXPECT_EQ(c->timer, 5);
}

}  // namespace
}  // namespace integration_tests_test
