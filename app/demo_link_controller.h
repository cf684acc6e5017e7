#pragma once
// The demo's deep-link controller: vexadl://mylink/demo?message=TEXT&count=N
// writes one log line, so a link given on the command line can be seen
// arriving.

#include <string>

#include "engine/core/object.h"

namespace app {

class DemoLinkController : public engine::Component {
 public:
  void Show(std::string message, int count);
  const char* TypeName() const override { return "DemoLinkController"; }
  // Declares the controller's identity and route with the deep-link manager.
  static void Declare();
};

}  // namespace app
