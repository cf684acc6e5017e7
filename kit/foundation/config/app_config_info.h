#pragma once
// The header of a configuration document.

#include <string>

#include "kit/foundation/config/json_fields.h"

namespace WimoWORKS {

struct AppConfigInfo {
  std::string bundle_id;
  std::string title;
  std::string updated;
  std::string updated_readable;
  std::string production_app_id;
  std::string app_id;
  std::string app_version;
  std::string platform;
  // the player's country code as the server saw it
  std::string country;

  static constexpr bool kJsonRecord = true;
  template <typename Self, typename V>
  static void Fields(Self& self, V&& v) {
    v("bundle_id", self.bundle_id);
    v("title", self.title);
    v("updated", self.updated);
    v("updated_readable", self.updated_readable);
    v("production_app_id", self.production_app_id);
    v("app_id", self.app_id);
    v("app_version", self.app_version);
    v("platform", self.platform);
    v("country", self.country);
  }
};

}  // namespace WimoWORKS
