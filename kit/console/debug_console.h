#pragma once
// The hidden developer console component.
//
// TO BE COMPLETED (developer console): unlock, tabs, log capture. Main thread.

#include "engine/core/object.h"

namespace WimoWORKS {

class DebugConsole : public engine::Component {
 public:
  // True while the console is open.
  static inline bool console_open = false;
  // Absent until a console exists.
  static inline engine::Ref<DebugConsole> instance;

  void Awake() override {
    if (!instance) instance = this;
  }
  const char* TypeName() const override { return "DebugConsole"; }
};

}  // namespace WimoWORKS
