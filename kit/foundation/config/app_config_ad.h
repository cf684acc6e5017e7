#pragma once
// One ad of a placement.

#include <string>

#include "kit/foundation/config/json_fields.h"

namespace WimoWORKS {

struct AppConfigAd {
  int campaign_id = 0;
  int ad_id = 0;
  int ad_network_id = 0;
  int fill_rate = 0;
  int priority = 0;
  bool enabled = false;
  // the network's ad unit key
  std::string key;
  // the key used when no personal data may be used
  std::string key_no_comp;
  // "interstitial", "video", "panel", ...
  std::string type;

  static constexpr bool kJsonRecord = true;
  template <typename Self, typename V>
  static void Fields(Self& self, V&& v) {
    v("campaign_id", self.campaign_id);
    v("ad_id", self.ad_id);
    v("ad_network_id", self.ad_network_id);
    v("fill_rate", self.fill_rate);
    v("priority", self.priority);
    v("enabled", self.enabled);
    v("key", self.key);
    v("key_no_comp", self.key_no_comp);
    v("type", self.type);
  }
};

}  // namespace WimoWORKS
