/*
 * Builds a report whose first line is the header and whose remaining lines come from one of four
 * branches: disabled services, stored lines, no configuration, or a fresh count per placement
 * keyword. The fresh lines are stored without the header, so a later run puts them under a new
 * one. A failed line turns the header red, while warnings leave it green.
 */
#include "kit/console/tabs/integration_tests/ad_services_integration_test.h"

#include <algorithm>

#include "kit/ads/ad_location.h"
#include "kit/ads/ad_services.h"
#include "kit/foundation/app_config/app_config.h"

namespace WimoWORKS {

namespace {

IntegrationTestResult PlacementLine(const std::string& keyword) {
  int total = 0;
  int enabled = 0;
  // The first location with the keyword is the one counted; a keyword without a location keeps 0
  // and 0.
  for (const AppConfigLocation& location : AppConfig::ads)
    if (location.keyword == keyword) {
      total = int(location.ad.size());
      enabled = int(std::count_if(location.ad.begin(), location.ad.end(),
                                  [](const AppConfigAd& ad) { return ad.enabled; }));
      break;
    }
  std::string text = "Total: ";
  text += std::to_string(total);
  text += " Enabled: ";
  text += std::to_string(enabled);
  text += ", Keyword: ";
  text += keyword;
  using Result = IntegrationTestResult::Result;
  const auto& warn = AdServicesIntegrationTest::WARNING_LOCATIONS;
  // Two disabled ads under "scene_banner" give "Total: 2 Enabled: 0, Keyword: scene_banner" as a
  // warning; a keyword outside the list would fail.
  const Result result = enabled > 0 ? Result::Succeeded
                        : std::find(warn.begin(), warn.end(), keyword) != warn.end()
                            ? Result::Warning
                            : Result::Failed;
  return {std::move(text), result};
}

}  // namespace

IntegrationTestReport AdServicesIntegrationTest::TestIntegration() {
  IntegrationTestReport report{{"Ad Services Test", Result::Succeeded}};
  if (AdServices::state() == AdServices::STATE_DISABLED) {
    report.push_back({"Ad Services Disabled", Result::Warning});
  } else if (cachedLocationsResults) {
    report.insert(report.end(), cachedLocationsResults->begin(), cachedLocationsResults->end());
  } else if (!AppConfig::info) {
    report.push_back({"Ads not initialized disabled", Result::Failed});
  } else {
    IntegrationTestReport lines;
    for (const AdLocationKeyword& keyword : AdLocation::all_locations)
      lines.push_back(PlacementLine(keyword.keyword));
    // Copy before the move below, which gives the lines away.
    report.insert(report.end(), lines.begin(), lines.end());
    cachedLocationsResults = std::move(lines);
  }
  for (const IntegrationTestResult& line : report)
    if (line.result == Result::Failed) report[0].result = Result::Failed;
  return report;
}

}  // namespace WimoWORKS
