#pragma once
// Per-service diagnostics: each integrated service registers itself once (so
// the console shows a test-mode switch for it), writes service-tagged lines
// into the service log queue and asks whether it is in test mode.
//
// The register and the queue exist from start-up and live for the whole run,
// whether or not a console exists; the console's service-debugging content
// reads them (kit/console/content_sdk_debugging.h). Nothing here writes to
// the platform log. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/static_reset.h"
#include "kit/foundation/formatted_string.h"

namespace WimoWORKS {

class SDKLogQueue;

class SDKDebug {
 public:
  // Back to the state at process start (registered for the test world).
  static void Reset();
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);
  enum class ServiceName : int32_t {
    WimoAds = 0,
    Chartboost = 1,
    SuperAwesome = 2,
    Kidoz = 3,
    IronSourceMediation = 4,
    AdMobMediation = 5,
    StatsTracker = 6,
    HuaweiAds = 7,
    WimoTools = 9,
    VexaMediation = 11,
    IronSourceAnalytics = 12,
    DeepLinking = 13,
    GraviteMediation = 14,
    VexaAnalytics = 15,
    Mintegral = 16,
    OdeeoPlayOn = 17,
    Playwire = 18,
    WimoPulse = 19,
    Adverty = 20,
    Gadsme = 21,
    MetaMediation = 22,
  };

  // The member name ("StatsTracker"); empty for a value that is not a member.
  static std::string ToString(ServiceName service);
  // "SDKDebugging_" + member name + "_enabled"; empty for a value without a name.
  static std::string TestModeKey(ServiceName service);

  // Registers the service: appends it to `activated_debug_services`
  // (duplicates kept) and raises `serviceRegistered`, which the console's
  // service tab uses to add a row at once when it exists.
  static void InitDebugService(ServiceName service);
  // Queues a service log line stamped with the local time (newest first).
  static void Log(ServiceName service, const std::string& message);
  // The same, formatted only when the line is shown.
  static void LogFormattedString(ServiceName service, FormattedString message);
  // True only when the service's stored switch holds 1.
  static bool IsServiceInTestMode(ServiceName service);

  // Registered services in registration order.
  static inline std::vector<ServiceName> activated_debug_services;
  // Service log lines, newest first; bounded (SDKLogQueue::kCapacity).
  // Include kit/foundation/sdk_log_queue.h to use it.
  static SDKLogQueue logQueue;
  static inline engine::Event<ServiceName> serviceRegistered;
};

}  // namespace WimoWORKS
