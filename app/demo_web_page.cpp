/*
 * At Start, gives the UIWebView on the same object its page, or logs a warning when there is none.
 */
#include "demo_web_page.h"

#include "engine/core/application.h"
#include "kit/foundation/browser/ui_web_view.h"

namespace app {

void DemoWebPage::Start() {
  auto* view = GetComponent<WimoWORKS::IABrowser::UIWebView>();
  if (!view) {
    engine::Debug::LogWarning("DemoWebPage: '" + gameObject()->name() + "' has no UIWebView");
    return;
  }
  // Markup wins when both fields are set; with both empty, SetLink still gets the empty url.
  if (!html.empty())
    view->SetHtml(html);
  else
    view->SetLink(url);
}

void DemoWebPage::Register(engine::ComponentRegistry& r) {
  r.Register<DemoWebPage>("DemoWebPage", engine::FieldTable<DemoWebPage>()
                                             .Field("url", &DemoWebPage::url)
                                             .Field("html", &DemoWebPage::html));
}

}  // namespace app
