#pragma once
// Per-service diagnostics: service-tagged log lines for the console's
// service log and the registration of a service's test-mode switch.
//
// TO BE COMPLETED (service diagnostics): the test-mode query and the error
// overlay. Main thread.

#include <cstdint>
#include <string>

namespace WimoWORKS {

class SDKDebug {
 public:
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

  // Registers the service with the console's service log.
  static void InitDebugService(ServiceName service);
  // Queues a service log line (newest first).
  static void Log(ServiceName service, const std::string& message);
};

}  // namespace WimoWORKS
