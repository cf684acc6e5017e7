#pragma once
// A switch row of the "SDK Debugging" tab: the service's stored test-mode
// flag, which also shows or hides the service's rows of the service log.

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "kit/console/scoped_connection.h"
#include "kit/foundation/diagnostics/sdk_debug.h"

namespace WimoWORKS {

class SDKDebuggingEntry : public engine::Component {
 public:
  static constexpr engine::Color kEnabledColor{0, 1, 0, 1};
  static constexpr engine::Color kDisabledColor{1, 0, 0, 1};

  // Every switch row set up, in order (destroyed ones drop out).
  static inline std::vector<SDKDebuggingEntry*> instances;
  static void Reset() { instances.clear(); }

  engine::Ref<engine::Text> textTitle;
  engine::Ref<engine::Text> textButton;
  engine::Ref<engine::Button> btn;
  engine::Ref<engine::Image> img;
  SDKDebug::ServiceName filter = SDKDebug::ServiceName::WimoAds;
  bool isEnabled = false;

  void Init(SDKDebug::ServiceName service);
  void Toggle();

  ~SDKDebuggingEntry() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "SDKDebuggingEntry"; }

 private:
  void UpdateView();
  ScopedConnection click_;
};

}  // namespace WimoWORKS
