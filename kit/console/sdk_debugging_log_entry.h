#pragma once
// Marks a row of the service log with its service; the row is shown only
// while a switch row of that service is on.

#include <vector>

#include "engine/core/object.h"
#include "kit/foundation/diagnostics/sdk_debug.h"

namespace WimoWORKS {

class SDKDebuggingLogEntry : public engine::Component {
 public:
  // Every live service log row.
  static inline std::vector<SDKDebuggingLogEntry*> instances;
  static void Reset() { instances.clear(); }

  SDKDebug::ServiceName filter = SDKDebug::ServiceName::WimoAds;

  void Init(SDKDebug::ServiceName service);

  ~SDKDebuggingLogEntry() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "SDKDebuggingLogEntry"; }
};

}  // namespace WimoWORKS
