#pragma once
// The console's "SDK Debugging" tab: one switch row per registered service.
// The register of services and the service log queue belong to SDKDebug
// (kit/foundation), which exists before any console; the names here refer
// to the same lists. A service that registers while the tab exists gets its
// row at once. Main thread.

#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/prefab.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "kit/console/scoped_connection.h"
#include "kit/foundation/diagnostics/sdk_debug.h"
#include "kit/foundation/diagnostics/sdk_log.h"
#include "kit/foundation/diagnostics/sdk_log_queue.h"

namespace WimoWORKS {

class SDKDebuggingEntry;

class ContentSDKDebugging : public engine::Component {
 public:
  // The one tab that owns the switch rows.
  static inline engine::Ref<ContentSDKDebugging> instance;

  // Authoring time.
  std::shared_ptr<engine::Prefab> entry_template;  // an SDKDebuggingEntry row
  engine::Ref<engine::RectTransform> tList;

  // Registered services in order; duplicates are kept.
  static inline std::vector<SDKDebug::ServiceName>& activated_debug_services =
      SDKDebug::activated_debug_services;
  // Newest at the front; the view takes from the back.
  static inline SDKLogQueue& logQueue = SDKDebug::logQueue;

  engine::Ref<engine::ScrollRect> scroll_rect;

  static void InitDebugService(SDKDebug::ServiceName service) {
    SDKDebug::InitDebugService(service);
  }
  // Becomes the instance and builds the rows of the services registered so
  // far; a second tab destroys its component.
  void Init();
  void GenerateEntries();
  SDKDebuggingEntry* InitDebugEntry(SDKDebug::ServiceName service);

  static void Reset() { instance.reset(); }

  ~ContentSDKDebugging() override;
  void OnEnable() override;
  void OnDestroy() override { registered_.Reset(); }
  const char* TypeName() const override { return "ContentSDKDebugging"; }

 private:
  ScopedConnection registered_;
};

}  // namespace WimoWORKS
