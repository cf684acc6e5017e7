/*
 * Adds UIWebView and its field table to the registry the caller passes, under the name
 * "UIWebView".
 */
#include "kit/foundation/browser/browser_types.h"

#include "kit/foundation/browser/ui_web_view.h"

namespace WimoWORKS::IABrowser {

void RegisterBrowserTypes(engine::ComponentRegistry& registry) {
  registry.Register<UIWebView>("UIWebView", UIWebView::Fields());
}

}  // namespace WimoWORKS::IABrowser
