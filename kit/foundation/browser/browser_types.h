#pragma once
// Registers the browser's scene components (UIWebView) for scene files.

#include "engine/scene/component_registry.h"

namespace WimoWORKS::IABrowser {

void RegisterBrowserTypes(engine::ComponentRegistry& registry);

}  // namespace WimoWORKS::IABrowser
