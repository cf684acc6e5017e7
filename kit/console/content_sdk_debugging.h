#pragma once
// The console's service-debugging content: the services that registered and
// the queue of service log lines, kept whether or not a console exists.
//
// TO BE COMPLETED (service-log tab): the tab with its switch rows and the view
// that drains the queue. Main thread.

#include <deque>
#include <vector>

#include "kit/console/sdk_debug.h"
#include "kit/console/sdk_log.h"

namespace WimoWORKS {

class ContentSDKDebugging {
 public:
  // Registered services in order; duplicates are kept.
  static inline std::vector<SDKDebug::ServiceName> activated_debug_services;
  // Newest at the front; the view takes from the back. Unbounded.
  static inline std::deque<SDKLog> logQueue;

  static void InitDebugService(SDKDebug::ServiceName service) {
    activated_debug_services.push_back(service);
  }
};

}  // namespace WimoWORKS
