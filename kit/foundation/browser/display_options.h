#pragma once
// The options of a full-screen browser page.

#include "engine/java/java_result.h"

namespace WimoWORKS::IABrowser {

struct DisplayOptions {
  static constexpr const char* JAVA_CLASS = "com.wimoworks.inappbrowser.data.DisplayOptions";

  // The page may navigate to other pages.
  bool navigation_enabled = false;
  // HTML input elements of the page work.
  bool input_html_tags_enabled = false;

  // Navigation as the applied configuration's `allow_webview_navigation`
  // (off before any configuration), input elements off. Read at each call.
  static DisplayOptions GetDefaultOptions();

  // A new Java options object carrying both fields; the result holds the
  // exception when the object could not be made.
  engine::JavaResult ToJavaObject() const;

  bool operator==(const DisplayOptions&) const = default;
};

}  // namespace WimoWORKS::IABrowser
