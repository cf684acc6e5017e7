#pragma once
// The in-app browser facade: one object, made on first use (on the main
// thread), that opens pages full screen or in a subview over the Android
// bridge, and raises the library's callbacks as events on the main thread.
//
// The library calls the listener operations on its own thread; each only
// posts an action to the main thread, which raises the event with the
// subscribers present when the action runs, in the order the callbacks came.
// Every other operation is for the main thread and answers false when the
// bridge call failed (already logged).

#include <memory>
#include <optional>
#include <string>

#include "engine/core/event.h"
#include "engine/core/static_reset.h"
#include "kit/foundation/browser/display_options.h"
#include "kit/foundation/browser/i_wimo_in_app_browser.h"
#include "kit/foundation/browser/i_wimo_in_app_browser_listener.h"

namespace WimoWORKS::IABrowser {

class WimoInAppBrowser : public IWimoInAppBrowserListener {
 public:
  // Drops the instance and its bridge (registered for the test world): the
  // next use binds to the Java bridge and main thread of that time.
  static void Reset();
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);
  static WimoInAppBrowser& instance();

  engine::Event<> BrowserClosedEvent;
  engine::Event<const std::string&> BrowserFinishedLoadingEvent;
  engine::Event<const std::string&, const std::string&> BrowserFinishedLoadingWithErrorEvent;
  engine::Event<const std::string&, const std::string&> BrowserHttpResponseEvent;
  engine::Event<const std::string&> BrowserJSCallbackEvent;
  engine::Event<const std::string&> BrowserStartedLoadingEvent;

  // Options default to DisplayOptions::GetDefaultOptions() at the call.
  bool OpenURL(const std::string& url,
               const std::optional<DisplayOptions>& display_options = std::nullopt);
  // A file packaged with the app, by its path relative to the packaged assets.
  bool OpenLocalFile(const std::string& file_name,
                     const std::optional<DisplayOptions>& display_options = std::nullopt);
  bool LoadHTML(const std::string& html,
                const std::optional<DisplayOptions>& display_options = std::nullopt);
  bool CloseBrowser();
  bool ClearCache();
  bool ExecuteJS(const std::string& js_command);
  bool SetDisplayOptions(const DisplayOptions& display_options);
  bool IsInAppBrowserOpened();

  // The subview: margins in screen pixels.
  bool OpenSubviewUrl(const std::string& url);
  bool OpenSubviewHtml(const std::string& html);
  bool Show(int top, int bottom, int left, int right);
  bool Resize(int top, int bottom, int left, int right);
  // Hides the subview and keeps its cache.
  bool Hide();

  // Listener operations, called by the bridge on the library's thread.
  void OnBrowserJSCallback(const std::string& callback) override;
  void OnBrowserFinishedLoading(const std::string& url) override;
  void OnBrowserStartedLoading(const std::string& url) override;
  void OnBrowserHttpResponse(const std::string& url, const std::string& status_code) override;
  void OnBrowserFinishedLoadingWithError(const std::string& url, const std::string& error) override;
  void OnBrowserClosed() override;

  // The bridge; always the Android one.
  static IWimoInAppBrowser* browser() { return browser_.get(); }

 private:
  WimoInAppBrowser() = default;
  static void Init();
  // Never destroyed: the library may still hold the listener at exit.
  static inline WimoInAppBrowser* privateInstance = nullptr;
  static inline std::unique_ptr<IWimoInAppBrowser> browser_;
};

}  // namespace WimoWORKS::IABrowser
