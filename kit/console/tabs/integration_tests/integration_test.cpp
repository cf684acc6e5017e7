/*
 * Runs four overridable checks in a fixed order and turns their results into report lines under a
 * header carrying the test's name. Failures and warnings are gathered along the way and settle the
 * header at the end. A failed check does not stop the later ones, so one run shows all problems.
 */
#include "kit/console/tabs/integration_tests/integration_test.h"

#include <algorithm>

namespace WimoWORKS {

IntegrationTestReport IntegrationTest::TestIntegration() {
  IntegrationTestReport report{{name, Result::Succeeded}};
  // Emptied per run so that ids added by an earlier configs check are not listed again.
  network_ids.clear();
  // Without the test class there is nothing to check, so the report ends after this one failure.
  if (class_not_found) {
    report.push_back({"Could not find test class", Result::Failed});
    report[0].result = Result::Failed;
    return report;
  }
  bool failed = false;
  bool warned = false;

  // A Warning from this check or the next adds no line and leaves the header alone.
  const Result packages = CheckIfPackagesWereAdded();
  if (packages == Result::Failed)
    report.push_back({"Packages were not added", Result::Failed});
  else if (packages == Result::Succeeded)
    report.push_back({"Packages were added", Result::Succeeded});
  failed |= packages == Result::Failed;

  const Result symbols = CheckIfScriptingSymbolsWereAdded();
  if (symbols == Result::Failed)
    report.push_back({"Scripting symbols were not added", Result::Failed});
  else if (symbols == Result::Succeeded)
    report.push_back({"Scripting symbols were added", Result::Succeeded});
  failed |= symbols == Result::Failed;

  const Result configs = CheckIfConfigsWereLoaded();
  std::string text = configs == Result::Failed ? "Configs were not loaded" : "Configs were loaded";
  // Read after the configs check, which may fill the list. One id "A" gives "Configs were loaded",
  // "Info:" and "A" on three lines of a single report entry.
  if (!network_ids.empty()) {
    text += "\nInfo:";
    for (const std::string& id : network_ids) {
      text += '\n';
      text += id;
    }
  }
  report.push_back({std::move(text), configs});
  failed |= configs == Result::Failed;
  warned |= configs == Result::Warning;

  const Result initialised = CheckIfPackagesInitialised();
  if (initialised == Result::Failed)
    report.push_back({"Packages were not initialised", Result::Failed});
  else if (initialised == Result::Warning)
    report.push_back({"Ad services disabled", Result::Warning});
  else
    report.push_back({"Packages were initialised", Result::Succeeded});
  failed |= initialised == Result::Failed;
  warned |= initialised == Result::Warning;

  // A warning (ads off, as the developer chose) outranks a failed check in
  // the header; the failed line itself stays red.
  report[0].result = warned ? Result::Warning : failed ? Result::Failed : Result::Succeeded;
  return report;
}

// Needing X and Y with X defined gives a green X and a red Y; with no needed symbols the result is
// empty.
IntegrationTestReport IntegrationTest::GetScriptingSymbolsResults() const {
  IntegrationTestReport lines;
  for (const std::string& symbol : needed_scripting_symbols) {
    const bool defined = std::find(scripting_define_symbols.begin(), scripting_define_symbols.end(),
                                   symbol) != scripting_define_symbols.end();
    lines.push_back({symbol, defined ? Result::Succeeded : Result::Failed});
  }
  return lines;
}

}  // namespace WimoWORKS
