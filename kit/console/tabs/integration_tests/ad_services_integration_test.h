#pragma once
// Counts the configured and enabled ads of every placement keyword. The
// lines are worked out at the first run that finds a configuration and
// repeated unchanged after that.

#include <optional>
#include <string>
#include <vector>

#include "kit/console/tabs/integration_tests/integration_test.h"

namespace WimoWORKS {

class AdServicesIntegrationTest : public IntegrationTest {
 public:
  // Placements that may stay without ads (yellow instead of red).
  static inline const std::vector<std::string> WARNING_LOCATIONS{"in_game", "scene_banner"};

  std::optional<IntegrationTestReport> cachedLocationsResults;

  AdServicesIntegrationTest() { name = "Ad Services Test"; }
  IntegrationTestReport TestIntegration() override;
};

}  // namespace WimoWORKS
