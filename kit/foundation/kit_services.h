#pragma once
// The services of the higher kit modules (ads, analytics, console) that the
// kit entry object starts, ticks and forwards pause and quit to. The
// foundation knows nothing of those modules: they install their entries here
// at start-up (KitStartup does it in one place). An empty entry is skipped, so
// a build without a module runs the rest of the kit as before.
// Main thread.

#include <functional>
#include <string>

#include "engine/core/static_reset.h"

namespace WimoWORKS {

class KitServices {
 public:
  // Back to the state at process start (registered for the test world).
  static void Reset();
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);
  // Ad services.
  static inline std::function<void()> ad_services_init;
  static inline std::function<void()> ad_services_update;
  static inline std::function<void(bool)> ad_services_pause;
  static inline std::function<int()> ad_services_state;  // 0 when absent
  static inline std::function<void(int)> ad_services_set_state;
  // Ads-per-play-time tracker; `store` is its OnApplicationQuit.
  static inline std::function<void()> ads_per_minute_init;
  static inline std::function<void()> ads_per_minute_update;
  static inline std::function<void()> ads_per_minute_store;
  // Frame-rate tracker.
  static inline std::function<void()> fps_tracker_init;
  static inline std::function<void()> fps_tracker_update;
  // Registers a service (a service-name value) with the console's service log.
  static inline std::function<void(int)> init_debug_service;
  // The analytics listener's config-loaded notice (source, load time in ms).
  static inline std::function<void(const std::string&, int)> track_config_loaded;
  // Rewrites the consent text of the console's ads tab, when that tab exists.
  static inline std::function<void()> console_update_ads_info;

  static void Clear();
};

}  // namespace WimoWORKS
