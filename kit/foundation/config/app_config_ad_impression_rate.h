/*
 * Holds one country's rates as a flat record, with 0.0 standing for any rate the document leaves
 * out. Fields pairs each member with its JSON key.
 */
#pragma once
// The impression rates of one network in one country, per ad type.

#include <string>

#include "kit/foundation/config/json_fields.h"

namespace WimoWORKS {

struct AppConfigAdImpressionRate {
  std::string country;
  double interstitial = 0.0;
  double interstitial_video = 0.0;
  double static_ = 0.0;
  double video = 0.0;
  double banner = 0.0;
  double more_apps = 0.0;
  double panel = 0.0;
  double playable = 0.0;

  static constexpr bool kJsonRecord = true;
  template <typename Self, typename V>
  static void Fields(Self& self, V&& v) {
    v("country", self.country);
    v("interstitial", self.interstitial);
    v("interstitial_video", self.interstitial_video);
    // static is a C++ keyword, so the member carries an underscore while the JSON key does not;
    // the two must stay different.
    v("static", self.static_);
    v("video", self.video);
    v("banner", self.banner);
    v("more_apps", self.more_apps);
    v("panel", self.panel);
    v("playable", self.playable);
  }
};

}  // namespace WimoWORKS
