/*
 * Builds the list of self-tests from a packaged resource and runs it against the console page on a
 * countdown that doubles until a run has no failed header. Start fills the list, Update counts
 * down while the page accepts results, and RunTests sends out the reports and decides whether
 * another run follows. The timer, next_timer and all_tests_passed fields carry the schedule from
 * one frame to the next.
 */
#include "kit/console/tabs/integration_tests/integration_test_controller.h"

#include <exception>

#include "engine/scene/resources.h"
#include "engine/scene/text_asset.h"
#include "kit/console/console.h"
#include "kit/console/debug_console.h"
#include "kit/console/tabs/integration_tests/ad_services_integration_test.h"
#include "kit/console/tabs/integration_tests/advertising_id_integration_test.h"
#include "kit/console/tabs/integration_tests/android_api_level_test.h"
#include "kit/console/tabs/integration_tests/compliant_integration_test.h"
#include "kit/console/tabs/integration_tests/content_integration_test.h"
#include "kit/console/tabs/integration_tests/default_packages_integration_test.h"
#include "kit/console/tabs/integration_tests/integration_test_registry.h"
#include "kit/foundation/time_utils.h"
#include "kit/foundation/wimo_logger.h"

namespace WimoWORKS {

using Logging::WimoLogger;
using Result = IntegrationTestResult::Result;

// A missing resource or unreadable data gives an empty list, without even the general tests; the
// reason goes to the log only.
std::vector<std::unique_ptr<IntegrationTest>> IntegrationTestController::GetTests() {
  auto resource = engine::Resources::Load<engine::TextAsset>(DATA_RESOURCE);
  if (!resource) {
    WimoLogger::Log("No test integration data file found!");
    return {};
  }
  std::string error;
  std::optional<IntegrationTestDataRoot> data =
      IntegrationTestDataRoot::Parse(resource->text(), &error);
  if (!data) {
    std::string message = "Integration test data could not be read: ";
    message += error;
    WimoLogger::LogError(message);
    return {};
  }
  return BuildTests(*data);
}

std::vector<std::unique_ptr<IntegrationTest>> IntegrationTestController::BuildTests(
    const IntegrationTestDataRoot& data) {
  std::vector<std::unique_ptr<IntegrationTest>> tests;
  // Each test gets its own copy of the data, so it does not depend on the parsed root outliving
  // this call. A null name keeps the one the test's constructor set.
  auto add = [&](std::unique_ptr<IntegrationTest> test, const char* name) {
    if (name) test->name = name;
    test->integration_data = data;
    tests.push_back(std::move(test));
  };
  add(std::make_unique<CompliantIntegrationTest>(), "Compliant Test");
  add(std::make_unique<DefaultPackagesIntegrationTest>(), nullptr);
  add(std::make_unique<AdServicesIntegrationTest>(), nullptr);
  add(std::make_unique<AdvertisingIDIntegrationTest>(), "Advertising ID Test");
  add(std::make_unique<AndroidApiLevelTest>(), "Android API Level Test");
  for (const IntegrationTestData& row : data.data) {
    if (!row.enabled || row.test_class.empty()) continue;
    std::unique_ptr<IntegrationTest> test = IntegrationTestRegistry::Create(row.test_class);
    // An unknown class still gets an entry, made from the base test and named after the row, so
    // that the run can report it instead of dropping it silently.
    if (!test) {
      test = std::make_unique<IntegrationTest>();
      test->class_not_found = true;
      test->name = row.test_class;
    }
    add(std::move(test), nullptr);
  }
  return tests;
}

ContentIntegrationTest* IntegrationTestController::Page() {
  DebugConsole* console = DebugConsole::instance.get();
  if (!console || !console->console) return nullptr;
  return dynamic_cast<ContentIntegrationTest*>(console->console->content_integration_tests.get());
}

void IntegrationTestController::Update() {
  if (all_tests_passed) return;
  ContentIntegrationTest* page = Page();
  // The countdown sits after this test, so time spent with the page absent or paused does not
  // bring the next run closer.
  if (!page || !page->UpdateTestResult_State()) return;
  timer -= TimeUtils::capped_unscaled_delta_time();
  page->UpdateTimer(timer);
  if (timer >= 0) return;
  RunTests(*page);
}

void IntegrationTestController::RunTests(ContentIntegrationTest& page) {
  // Assumed true until a failed header or an exception clears it. The next wait is set before the
  // tests run: after the first run timer is 10 and next_timer 20, after the second 20 and 40.
  all_tests_passed = true;
  timer = next_timer;
  next_timer *= 2;
  IntegrationTestReport symbols{{SYMBOLS_HEADER, Result::Succeeded}};
  for (const std::unique_ptr<IntegrationTest>& test : integration_tests) {
    if (test->test_passed) continue;
    try {
      IntegrationTestReport report = test->TestIntegration();
      // Only the header counts here, so a Warning header or a failed detail line under a passing
      // header does not cause another run.
      if (!report.empty() && report.front().result == Result::Failed) all_tests_passed = false;
      page.UpdateTestResult(report);
      // Asked for after TestIntegration because a test may work out its needed symbols during its
      // checks, as IronSourceTest does.
      IntegrationTestReport lines = test->GetScriptingSymbolsResults();
      symbols.insert(symbols.end(), lines.begin(), lines.end());
    } catch (const std::exception& e) {
      all_tests_passed = false;
      page.UpdateTestResult({{test->name.empty() ? "Failed test" : test->name, Result::Failed},
                             {e.what(), Result::Failed}});
    }
  }
  // Starts at 1 because entry 0 is the header being decided. A failed symbol turns this header red
  // but leaves all_tests_passed alone.
  for (size_t i = 1; i < symbols.size(); ++i)
    if (symbols[i].result == Result::Failed) symbols[0].result = Result::Failed;
  page.UpdateTestResult(symbols);
  if (all_tests_passed) {
    timer = -1;
    page.UpdateTimer(-1);
  }
}

}  // namespace WimoWORKS
