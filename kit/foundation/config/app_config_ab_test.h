#pragma once
// One A/B test.

#include <string>
#include <vector>

#include "kit/foundation/config/app_config_ab_test_variant.h"
#include "kit/foundation/config/json_fields.h"

namespace WimoWORKS {

struct AppConfigABTest {
  // non-zero
  int test_id = 0;
  // share of eligible players, a fraction of 1
  double percentage = 0.0;
  // codes separated by ";", or "ALL"
  std::string enabled_countries;
  std::vector<AppConfigABTestVariant> variants;

  static constexpr bool kJsonRecord = true;
  template <typename Self, typename V>
  static void Fields(Self& self, V&& v) {
    v("test_id", self.test_id);
    v("percentage", self.percentage);
    v("enabled_countries", self.enabled_countries);
    v("variants", self.variants);
  }
};

}  // namespace WimoWORKS
