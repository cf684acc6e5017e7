/*
 * Builds the browser options from the applied configuration and copies them field by field into a
 * new Java object.
 */
#include "kit/foundation/browser/display_options.h"

#include "engine/java/java_bridge.h"
#include "kit/foundation/app_config/app_config.h"

namespace WimoWORKS::IABrowser {

DisplayOptions DisplayOptions::GetDefaultOptions() {
  DisplayOptions o;
  o.navigation_enabled = AppConfig::settings && AppConfig::settings->allow_webview_navigation;
  o.input_html_tags_enabled = false;
  return o;
}

engine::JavaResult DisplayOptions::ToJavaObject() const {
  engine::JavaResult made = engine::JavaObject::New(JAVA_CLASS);
  // A failed construction or field write returns its own result at once, so the caller never
  // receives a partly filled object.
  if (!made.ok()) return made;
  engine::JavaObject options = made.AsObject();
  if (auto r = options.Set("navigation_enabled", navigation_enabled); !r.ok()) return r;
  if (auto r = options.Set("input_html_tags_enabled", input_html_tags_enabled); !r.ok()) return r;
  return options;
}

}  // namespace WimoWORKS::IABrowser
