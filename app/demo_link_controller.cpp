/*
 * Publishes Show as the deep-link route demo, which logs the link's two parameters.
 */
#include "demo_link_controller.h"

#include "engine/core/application.h"
#include "kit/foundation/deeplinking/deep_linking_manager.h"

namespace app {

void DemoLinkController::Show(std::string message, int count) {
  engine::Debug::Log("Demo deep link: message '" + message + "', count " + std::to_string(count));
}

void DemoLinkController::Declare() {
  using WimoWORKS::DeepLinkingManager;
  // The names stand in the order of Show's arguments: message for the string, count for the int.
  DeepLinkingManager::DeclareController<DemoLinkController>(
      "app.DemoLinkController", WimoWORKS::DLControllerAttribute("vexadl", "mylink"))
      .Route("demo", &DemoLinkController::Show, {"message", "count"});
}

}  // namespace app
