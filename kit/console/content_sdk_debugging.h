#pragma once
// The console's service-debugging content. The register of services and the
// service log queue belong to SDKDebug (kit/foundation), which exists before
// any console; the names here refer to the same lists.
//
// TO BE COMPLETED (service-log tab): the tab with its switch rows and the view
// that drains the queue. Main thread.

#include <vector>

#include "kit/foundation/diagnostics/sdk_debug.h"
#include "kit/foundation/diagnostics/sdk_log.h"
#include "kit/foundation/diagnostics/sdk_log_queue.h"

namespace WimoWORKS {

class ContentSDKDebugging {
 public:
  // Registered services in order; duplicates are kept.
  static inline std::vector<SDKDebug::ServiceName>& activated_debug_services =
      SDKDebug::activated_debug_services;
  // Newest at the front; the view takes from the back.
  static inline SDKLogQueue& logQueue = SDKDebug::logQueue;

  static void InitDebugService(SDKDebug::ServiceName service) {
    SDKDebug::InitDebugService(service);
  }
};

}  // namespace WimoWORKS
