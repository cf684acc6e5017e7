/*
 * Ties a network's id and names to its nested settings record. Fields hands settings over whole,
 * under one key, so its members sit one level deeper in the document.
 */
#pragma once
// One ad network.

#include <string>

#include "kit/foundation/config/app_config_ad_network_settings.h"
#include "kit/foundation/config/json_fields.h"

namespace WimoWORKS {

struct AppConfigAdNetwork {
  int ad_network_id = 0;
  std::string keyword;
  std::string title;
  AppConfigAdNetworkSettings settings;

  static constexpr bool kJsonRecord = true;
  template <typename Self, typename V>
  static void Fields(Self& self, V&& v) {
    v("ad_network_id", self.ad_network_id);
    v("keyword", self.keyword);
    v("title", self.title);
    v("settings", self.settings);
  }
};

}  // namespace WimoWORKS
