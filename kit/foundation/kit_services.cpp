/*
 * Empties the service slots, which Reset does by way of Clear. A slot added to the class needs a
 * line here too, or its entry would outlive a reset.
 */
#include "kit/foundation/kit_services.h"

namespace WimoWORKS {

void KitServices::Clear() {
  ad_services_init = nullptr;
  ad_services_update = nullptr;
  ad_services_pause = nullptr;
  ad_services_state = nullptr;
  ad_services_set_state = nullptr;
  ads_per_minute_init = nullptr;
  ads_per_minute_update = nullptr;
  ads_per_minute_store = nullptr;
  fps_tracker_init = nullptr;
  fps_tracker_update = nullptr;
  init_debug_service = nullptr;
  track_config_loaded = nullptr;
  console_update_ads_info = nullptr;
}

void KitServices::Reset() {
  Clear();
}

}  // namespace WimoWORKS
