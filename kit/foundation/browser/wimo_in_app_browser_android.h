#pragma once
// The browser bridge over the Java bridge: static methods of the library's
// class "com.wimoworks.inappbrowser.vexa.VexaBridge", and a listener proxy
// whose callbacks the library raises on its own thread.
//
// Construction sets the proxy as the library's delegate, then hands it the
// current activity. Without a class handle (the engine's editor) every
// operation does nothing and no browser is open. A failed Java call is
// logged and reported as false; nothing is retried. Main thread, except the
// proxy's callbacks.

#include <memory>
#include <optional>
#include <string>

#include "engine/java/java_class.h"
#include "engine/java/java_proxy.h"
#include "kit/foundation/browser/i_wimo_in_app_browser.h"
#include "kit/foundation/browser/i_wimo_in_app_browser_listener.h"

namespace WimoWORKS::IABrowser {

class WimoInAppBrowserAndroid : public IWimoInAppBrowser {
 public:
  static constexpr const char* ANDROID_BRIDGE_CLASS = "com.wimoworks.inappbrowser.vexa.VexaBridge";
  static constexpr const char* LISTENER_INTERFACE =
      "com.wimoworks.inappbrowser.vexa.IWimoBrowserEventListener";

  // Forwards each Java callback to `listener` on the calling thread; drops it
  // while there is no listener. The listener must outlive the proxy's use.
  class WimoInAppBrowserListenerProxy : public engine::JavaProxy {
   public:
    explicit WimoInAppBrowserListenerProxy(IWimoInAppBrowserListener* listener);
    IWimoInAppBrowserListener* const listener;
  };

  explicit WimoInAppBrowserAndroid(IWimoInAppBrowserListener* listener);

  // Empty in the engine's editor.
  std::optional<engine::JavaClass> bridge_class;
  // The failure of the construction calls, or "".
  const std::string& construction_error() const { return construction_error_; }

  bool OpenURL(const std::string& url, const DisplayOptions& display_options) override;
  bool OpenLocalFile(const std::string& file_name, const DisplayOptions& display_options) override;
  bool LoadHTML(const std::string& html, const DisplayOptions& display_options) override;
  bool CloseBrowser() override;
  bool ExecuteJS(const std::string& js_command) override;
  bool ClearCache() override;
  bool SetDisplayOptions(const DisplayOptions& display_options) override;
  bool IsInAppBrowserOpened() override;
  bool ShowSubview(int top, int bottom, int left, int right) override;
  bool OpenSubviewUrl(const std::string& url) override;
  bool OpenSubviewHtml(const std::string& html) override;
  bool ResizeSubview(int top, int bottom, int left, int right) override;
  bool HideSubView(bool clearCache) override;

  static constexpr const char* ASSET_URL_PREFIX = "file:///android_asset/";

 private:
  template <typename... A>
  bool Call(const char* method, A&&... args);
  template <typename... A>
  bool CallWithOptions(const char* method, const DisplayOptions& options, A&&... args);

  std::shared_ptr<WimoInAppBrowserListenerProxy> proxy_;
  std::string construction_error_;
};

}  // namespace WimoWORKS::IABrowser
