/*
 * Describes one campaign together with the networks it ranks. The order of ad_networks carries
 * meaning, so code that changes the list must not sort it: {7, 3} puts network 7 ahead of network
 * 3.
 */
#pragma once
// One priority campaign.

#include <string>
#include <vector>

#include "kit/foundation/config/json_fields.h"

namespace WimoWORKS {

struct AppConfigAdPriorities {
  std::string type;
  int campaign_id = 0;
  std::string campaign_title;
  int campaign_priority = 0;
  // ad network ids in priority order
  std::vector<int> ad_networks;

  static constexpr bool kJsonRecord = true;
  template <typename Self, typename V>
  static void Fields(Self& self, V&& v) {
    v("type", self.type);
    v("campaign_id", self.campaign_id);
    v("campaign_title", self.campaign_title);
    v("campaign_priority", self.campaign_priority);
    v("ad_networks", self.ad_networks);
  }
};

}  // namespace WimoWORKS
