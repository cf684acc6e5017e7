#pragma once
// Opens one URL at a time in the in-app browser.
//
// Without network, or when the page fails for a network reason, the packaged
// offline page "PrivacyPolicy/PrivacyPolicyNoWifi.html" opens instead, with
// the wanted URL in its "redirectUrl" query and navigation enabled so the
// page can lead on to it. Once a real page has loaded, navigation follows
// the configuration's `allow_webview_navigation`.
//
// `state` is true from Show until the browser reports that it closed. It is
// cleared when the browser could not be asked to open the page, and a Show
// that finds it set while the browser has no page open clears it and opens,
// so a lost close report cannot lock the opener for the rest of the run.
// Main thread.

#include <string>

#include "engine/core/event.h"
#include "engine/core/static_reset.h"
#include "kit/foundation/browser/display_options.h"

namespace WimoWORKS {

class UrlOpener {
 public:
  // Back to the state at process start (registered for the test world).
  static void Reset();
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);
  static constexpr const char* OFFLINE_PAGE = "PrivacyPolicy/PrivacyPolicyNoWifi.html";

  static inline bool state = false;
  static inline IABrowser::DisplayOptions options_navigation_enabled{true, false};
  static inline IABrowser::DisplayOptions options_navigation_disabled{false, false};

  static void Show(const std::string& url);

  // "PrivacyPolicy/PrivacyPolicyNoWifi.html?redirectUrl=" + the URL escaped as URI data.
  static std::string GetOfflinePagePath(const std::string& url);
  // Every byte outside the unreserved set (A-Z a-z 0-9 - . _ ~) as %XX.
  static std::string EscapeDataString(const std::string& text);

 private:
  static void OnBrowserFinishedLoadingWithError(const std::string& url, const std::string& error);
  static void OnBrowserFinishedLoading(const std::string& url);
  static void OnBrowserClosed();
  static void Subscribe();
  static void UnsubscribeAll();
  static void OpenFailed(const std::string& what);

  static inline engine::EventHandle error_handler = 0;
  static inline engine::EventHandle loaded_handler = 0;
  static inline engine::EventHandle closed_handler = 0;
};

}  // namespace WimoWORKS
