#pragma once
// One variant of an A/B test.

#include <string>

#include "kit/foundation/config/json_fields.h"

namespace WimoWORKS {

struct AppConfigABTestVariant {
  int variant_id = 0;
  // free text handed to the game and the analytics
  std::string parameters;

  static constexpr bool kJsonRecord = true;
  template <typename Self, typename V>
  static void Fields(Self& self, V&& v) {
    v("variant_id", self.variant_id);
    v("parameters", self.parameters);
  }
};

}  // namespace WimoWORKS
