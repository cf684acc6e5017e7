#pragma once
// The base of every integration self-test. TestIntegration runs the four
// checks in a fixed order and turns their results into a report; a concrete
// test fills in the checks (or replaces the sequence). A check may raise a
// std::exception: the controller shows it as the test's failure report.
// Main thread.

#include <string>
#include <vector>

#include "kit/console/tabs/integration_tests/integration_test_data.h"
#include "kit/console/tabs/integration_tests/integration_test_result.h"

namespace WimoWORKS {

class IntegrationTest {
 public:
  using Result = IntegrationTestResult::Result;

  std::string name;
  // Set on the placeholder made for a test class the build lacks.
  bool class_not_found = false;
  // The controller skips a test that has it set.
  bool test_passed = false;
  // Flags the build defines, and the flags the test's package needs.
  std::vector<std::string> scripting_define_symbols;
  std::vector<std::string> needed_scripting_symbols;
  // Information lines of the configuration check.
  std::vector<std::string> network_ids;
  IntegrationTestDataRoot integration_data;

  virtual ~IntegrationTest() = default;

  virtual IntegrationTestReport TestIntegration();
  virtual Result CheckIfPackagesWereAdded() { return Result::Succeeded; }
  virtual Result CheckIfScriptingSymbolsWereAdded() { return Result::Succeeded; }
  virtual Result CheckIfConfigsWereLoaded() { return Result::Succeeded; }
  virtual Result CheckIfPackagesInitialised() { return Result::Succeeded; }

  // One line per needed flag, green when the build defines it; no header.
  IntegrationTestReport GetScriptingSymbolsResults() const;
};

}  // namespace WimoWORKS
