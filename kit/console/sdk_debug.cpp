/*
 * Turns service ids into display names and passes debug registration and log lines on to
 * ContentSDKDebugging, which holds the queue. Nothing is stored here.
 */
#include "kit/console/sdk_debug.h"

#include "kit/console/content_sdk_debugging.h"

namespace WimoWORKS {

// The switch has no default, so a number with no member, such as 8 or 10, falls through to the
// empty string. A new member of ServiceName needs its own case here, or it too gets an empty name.
std::string SDKDebug::ToString(ServiceName service) {
  switch (service) {
    case ServiceName::WimoAds:
      return "WimoAds";
    case ServiceName::Chartboost:
      return "Chartboost";
    case ServiceName::SuperAwesome:
      return "SuperAwesome";
    case ServiceName::Kidoz:
      return "Kidoz";
    case ServiceName::IronSourceMediation:
      return "IronSourceMediation";
    case ServiceName::AdMobMediation:
      return "AdMobMediation";
    case ServiceName::StatsTracker:
      return "StatsTracker";
    case ServiceName::HuaweiAds:
      return "HuaweiAds";
    case ServiceName::WimoTools:
      return "WimoTools";
    case ServiceName::VexaMediation:
      return "VexaMediation";
    case ServiceName::IronSourceAnalytics:
      return "IronSourceAnalytics";
    case ServiceName::DeepLinking:
      return "DeepLinking";
    case ServiceName::GraviteMediation:
      return "GraviteMediation";
    case ServiceName::VexaAnalytics:
      return "VexaAnalytics";
    case ServiceName::Mintegral:
      return "Mintegral";
    case ServiceName::OdeeoPlayOn:
      return "OdeeoPlayOn";
    case ServiceName::Playwire:
      return "Playwire";
    case ServiceName::WimoPulse:
      return "WimoPulse";
    case ServiceName::Adverty:
      return "Adverty";
    case ServiceName::Gadsme:
      return "Gadsme";
    case ServiceName::MetaMediation:
      return "MetaMediation";
  }
  return "";
}

void SDKDebug::InitDebugService(ServiceName service) {
  ContentSDKDebugging::InitDebugService(service);
}

// The SDKLog constructor reads the local clock, so a line carries the time of this call, not the
// time it is displayed. Nothing here limits the queue's length.
void SDKDebug::Log(ServiceName service, const std::string& message) {
  ContentSDKDebugging::logQueue.push_front(SDKLog(service, message));
}

}  // namespace WimoWORKS
