#pragma once
// The root of an app configuration document.
//
// `info` and `settings` are always present, so a document `{}` reads as the
// record defaults; `ads` and `ad_networks` are empty when the document holds
// none.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/foundation/config/app_config_ad_network.h"
#include "kit/foundation/config/app_config_info.h"
#include "kit/foundation/config/app_config_location.h"
#include "kit/foundation/config/app_config_settings.h"
#include "kit/foundation/config/json_fields.h"

namespace WimoWORKS {

struct AppConfigData {
  AppConfigInfo info;
  std::vector<AppConfigLocation> ads;
  AppConfigSettings settings;
  std::vector<AppConfigAdNetwork> ad_networks;

  static constexpr bool kJsonRecord = true;
  template <typename Self, typename V>
  static void Fields(Self& self, V&& v) {
    v("info", self.info);
    v("ads", self.ads);
    v("settings", self.settings);
    v("ad_networks", self.ad_networks);
  }

  // Reads a document. Never throws and logs nothing: text that is not JSON, a
  // root that is not an object or a member of the wrong type gives nullopt
  // and, when `error` is given, stores the reason there.
  static std::optional<AppConfigData> Parse(std::string_view text, std::string* error = nullptr);
  // The document of these records (indent < 0: compact).
  std::string ToJson(int indent = -1) const;
};

}  // namespace WimoWORKS
