#pragma once
// The bridge to the in-app browser library. Operations run on the main
// thread. Each operation that calls the library answers false when the call
// failed (the failure is logged); IsInAppBrowserOpened answers false then.

#include <string>

#include "kit/foundation/browser/display_options.h"

namespace WimoWORKS::IABrowser {

class IWimoInAppBrowser {
 public:
  virtual ~IWimoInAppBrowser() = default;
  virtual bool OpenURL(const std::string& url, const DisplayOptions& display_options) = 0;
  // `file_name` is a path relative to the app's packaged assets.
  virtual bool OpenLocalFile(const std::string& file_name,
                             const DisplayOptions& display_options) = 0;
  virtual bool LoadHTML(const std::string& html, const DisplayOptions& display_options) = 0;
  virtual bool CloseBrowser() = 0;
  virtual bool ExecuteJS(const std::string& js_command) = 0;
  virtual bool ClearCache() = 0;
  virtual bool SetDisplayOptions(const DisplayOptions& display_options) = 0;
  virtual bool IsInAppBrowserOpened() = 0;
  // Margins in screen pixels.
  virtual bool ShowSubview(int top, int bottom, int left, int right) = 0;
  virtual bool OpenSubviewUrl(const std::string& url) = 0;
  virtual bool OpenSubviewHtml(const std::string& html) = 0;
  virtual bool ResizeSubview(int top, int bottom, int left, int right) = 0;
  virtual bool HideSubView(bool clearCache) = 0;
};

}  // namespace WimoWORKS::IABrowser
