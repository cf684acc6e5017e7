#pragma once
// The hidden developer console component.
//
// TO BE COMPLETED (developer console): unlock, tabs, log capture. Main thread.

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/static_reset.h"
#include "kit/foundation/versions/package_version.h"

namespace WimoWORKS {

class DebugConsole : public engine::Component {
 public:
  // Back to the state at process start (registered for the test world).
  static void Reset() {
    console_open = false;
    instance = {};
    sdk_versions.clear();
  }
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);
  // True while the console is open.
  static inline bool console_open = false;
  // Absent until a console exists.
  static inline engine::Ref<DebugConsole> instance;
  // The version list: one block of text per provider.
  static inline std::vector<std::string> sdk_versions;

  // Adds one block: each record's text followed by a line break. An absent
  // list is ignored.
  static void AddSDKVersion(const std::vector<PackageVersion>* versions);

  void Awake() override {
    if (!instance) instance = this;
  }
  const char* TypeName() const override { return "DebugConsole"; }
};

}  // namespace WimoWORKS
