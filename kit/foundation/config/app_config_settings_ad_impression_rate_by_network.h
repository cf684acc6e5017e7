#pragma once
// The impression rates of one ad network.

#include <vector>

#include "kit/foundation/config/app_config_ad_impression_rate.h"
#include "kit/foundation/config/json_fields.h"

namespace WimoWORKS {

struct AppConfigSettingsAdImpressionRateByNetwork {
  // the ad network id
  int ad_service_id = -1;
  std::vector<AppConfigAdImpressionRate> rates_by_country;

  static constexpr bool kJsonRecord = true;
  template <typename Self, typename V>
  static void Fields(Self& self, V&& v) {
    v("ad_service_id", self.ad_service_id);
    v("rates_by_country", self.rates_by_country);
  }
};

}  // namespace WimoWORKS
