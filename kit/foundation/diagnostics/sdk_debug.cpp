/*
 * Keeps the run's shared service list, log queue and registration event, all static. ToString
 * supplies the names from which TestModeKey builds the saved-data key, and IsServiceInTestMode
 * reads the switch under that key. The two log calls differ only in when the text is made; both
 * stamp the time at the call and push to the front of the queue.
 */
#include "kit/foundation/diagnostics/sdk_debug.h"

#include "engine/core/time.h"
#include "kit/foundation/diagnostics/sdk_log_queue.h"
#include "kit/foundation/saved_data/saved_data.h"

namespace WimoWORKS {

// Defined here because the header only forward-declares SDKLogQueue; sdk_log.h itself includes
// that header.
SDKLogQueue SDKDebug::logQueue;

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
  // Reached by a value without a case, such as 8; the empty name then gives an empty key, and test
  // mode reads as off.
  return "";
}

std::string SDKDebug::TestModeKey(ServiceName service) {
  std::string name = ToString(service);
  return name.empty() ? "" : "SDKDebugging_" + name + "_enabled";
}

void SDKDebug::InitDebugService(ServiceName service) {
  // Appended before the event, so listeners already find the service in the list.
  activated_debug_services.push_back(service);
  serviceRegistered.Invoke(service);
}

void SDKDebug::Log(ServiceName service, const std::string& message) {
  logQueue.PushFront(SDKLog(service, message, engine::Time::LocalNow()));
}

void SDKDebug::LogFormattedString(ServiceName service, FormattedString message) {
  logQueue.PushFront(SDKLog(service, std::move(message), engine::Time::LocalNow()));
}

bool SDKDebug::IsServiceInTestMode(ServiceName service) {
  std::string key = TestModeKey(service);
  return !key.empty() && SavedData::GetInt(key, 0) == 1;
}

// Drops the event's listeners as well; the test-mode switches in SavedData are not touched.
void SDKDebug::Reset() {
  activated_debug_services.clear();
  logQueue.Clear();
  serviceRegistered.Clear();
}

}  // namespace WimoWORKS
