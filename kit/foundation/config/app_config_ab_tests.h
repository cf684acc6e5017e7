#pragma once
// The A/B test block of the settings.

#include <string>
#include <vector>

#include "kit/foundation/config/app_config_ab_test.h"
#include "kit/foundation/config/json_fields.h"

namespace WimoWORKS {

struct AppConfigABTests {
  // codes separated by ";", or "ALL"
  std::string enabled_countries;
  std::vector<AppConfigABTest> tests;

  static constexpr bool kJsonRecord = true;
  template <typename Self, typename V>
  static void Fields(Self& self, V&& v) {
    v("enabled_countries", self.enabled_countries);
    v("tests", self.tests);
  }
};

}  // namespace WimoWORKS
