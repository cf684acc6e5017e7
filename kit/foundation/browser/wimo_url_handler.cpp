/*
 * Passes the URL unchanged to the engine's opener and returns no result.
 */
#include "kit/foundation/browser/wimo_url_handler.h"

#include "engine/core/application.h"

namespace WimoWORKS {

void WimoURLHandler::OpenAppStore(const std::string& url) {
  engine::Application::OpenURL(url);
}

}  // namespace WimoWORKS
