/*
 * Groups the ads of one placement under its keyword and id.
 */
#pragma once
// One ad placement.

#include <string>
#include <vector>

#include "kit/foundation/config/app_config_ad.h"
#include "kit/foundation/config/json_fields.h"

namespace WimoWORKS {

struct AppConfigLocation {
  // for example "between_scenes"
  std::string keyword;
  int location_id = 0;
  // A list despite the singular name; the JSON key is "ad" too, while the root's "ads" lists the
  // placements.
  std::vector<AppConfigAd> ad;

  static constexpr bool kJsonRecord = true;
  template <typename Self, typename V>
  static void Fields(Self& self, V&& v) {
    v("keyword", self.keyword);
    v("location_id", self.location_id);
    v("ad", self.ad);
  }
};

}  // namespace WimoWORKS
