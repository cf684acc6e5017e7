/*
 * Stands in for the browser bridge with fixed answers and no state, so calls may come in any
 * order. The answers match those of the Android bridge in the editor, and callers need no platform
 * check of their own.
 */
#pragma once
// The browser bridge of platforms without the library: nothing happens and no
// browser is ever open.

#include "kit/foundation/browser/i_wimo_in_app_browser.h"

namespace WimoWORKS::IABrowser {

class WimoInAppBrowserDummy : public IWimoInAppBrowser {
 public:
  bool OpenURL(const std::string&, const DisplayOptions&) override { return true; }
  bool OpenLocalFile(const std::string&, const DisplayOptions&) override { return true; }
  bool LoadHTML(const std::string&, const DisplayOptions&) override { return true; }
  bool CloseBrowser() override { return true; }
  bool ExecuteJS(const std::string&) override { return true; }
  bool ClearCache() override { return true; }
  bool SetDisplayOptions(const DisplayOptions&) override { return true; }
  // The one false answer: even straight after OpenURL has returned true, no browser counts as
  // open, so code must not wait for this to change.
  bool IsInAppBrowserOpened() override { return false; }
  bool ShowSubview(int, int, int, int) override { return true; }
  bool OpenSubviewUrl(const std::string&) override { return true; }
  bool OpenSubviewHtml(const std::string&) override { return true; }
  bool ResizeSubview(int, int, int, int) override { return true; }
  bool HideSubView(bool) override { return true; }
};

}  // namespace WimoWORKS::IABrowser
