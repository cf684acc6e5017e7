/*
 * Adds a line per default package, green when enabled and yellow when absent, and then names the
 * header after the worst line. Vexa Analytics is the exception: its absence adds no line, and its
 * presence is judged by the account.
 */
#include "kit/console/tabs/integration_tests/default_packages_integration_test.h"

#include <algorithm>

#include "kit/foundation/app_config/app_config.h"

namespace WimoWORKS {

IntegrationTestReport DefaultPackagesIntegrationTest::TestIntegration() {
  // The header starts as Succeeded so that it cannot raise the worst result computed over the
  // whole report.
  IntegrationTestReport report{{"", Result::Succeeded}};
  auto on = [this](const char* key) { return integration_data.AnyRowEnabled(key); };
  if (on("singular"))
    report.push_back({"Singular package is added", Result::Succeeded});
  else
    report.push_back({"Singular package is not added", Result::Warning});
  if (on("firebase_analytics"))
    report.push_back({"Firebase Analytics is added", Result::Succeeded});
  else
    report.push_back({"Firebase Analytics package is not added", Result::Warning});
  if (on("vexa_analytics")) {
    if (AppConfig::account() == AppConfig::ACCOUNT_VELMORA)
      report.push_back({"Vexa Analytics is added for velmora on a kids' game", Result::Succeeded});
    else
      report.push_back(
          {"Vexa Analytics is enabled on a non-velmora account for a kids' game", Result::Failed});
  }
  if (on("wimo_pulse"))
    report.push_back({"WimoPulse is added", Result::Succeeded});
  else
    report.push_back({"WimoPulse is not added", Result::Warning});
  Result worst = Result::Succeeded;
  // Taking the maximum needs the enum values to rise from Succeeded through Warning to Failed. If
  // Singular alone is absent, the worst is Warning and the header reads "Missing some default
  // packages".
  for (const IntegrationTestResult& line : report) worst = std::max(worst, line.result);
  report[0].result = worst;
  report[0].text = worst == Result::Failed    ? "Missing required packages"
                   : worst == Result::Warning ? "Missing some default packages"
                                              : "All default packages are added";
  return report;
}

}  // namespace WimoWORKS
