#pragma once
// Stand-in of the publisher's in-app browser library on the Java bridge.
//
// Register() adds the library's classes: the bridge
// "com.wimoworks.inappbrowser.vexa.VexaBridge" (static methods setDelegate,
// setActivity, setDisplayOptions, clearCache, closeBrowser, executeJS,
// isInAppBrowserOpened, loadHTML, openURL, loadSubviewUrl, loadSubviewHtml,
// hideSubview, resizeSubview, showSubview) and the options class
// "com.wimoworks.inappbrowser.data.DisplayOptions" (boolean fields
// navigation_enabled and input_html_tags_enabled). It records every call with
// the options it carried, keeps whether a page is open, and raises the
// delegate's callbacks (interface
// "com.wimoworks.inappbrowser.vexa.IWimoBrowserEventListener") from a thread
// of its own; each Raise call returns once the callback has run there.
//
// Page loads: a page opened with openURL or loadHTML loads at once unless
// auto-loading is off: onBrowserStartedLoading, onBrowserHttpResponse "200"
// (web pages only), onBrowserFinishedLoading. A web page fails instead with
// "net::ERR_INTERNET_DISCONNECTED" while the engine reports no network, or
// with the error set for its URL; a packaged page
// ("file:///android_asset/...") fails with "net::ERR_FILE_NOT_FOUND" when an
// asset folder is set and holds no such file. closeBrowser closes the page
// without a callback; only the user's close (UserClosesBrowser) raises
// onBrowserClosed.
//
// What the library shows is drawn over the screen in the last GUI pass: a
// plain panel (kPanelColor, with a title bar) over the whole screen while a
// page is open, else over the subview's area while it is shown, with the
// page's title (its <title>, else its host) and address. The panel's object
// is made in the current world on the first page or subview and kept across
// scene loads.
//
// Any thread.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/java/java_value.h"

namespace engine::standins {

class InAppBrowserStandIn {
 public:
  static constexpr const char* kBridgeClass = "com.wimoworks.inappbrowser.vexa.VexaBridge";
  static constexpr const char* kOptionsClass = "com.wimoworks.inappbrowser.data.DisplayOptions";
  static constexpr const char* kListenerInterface =
      "com.wimoworks.inappbrowser.vexa.IWimoBrowserEventListener";
  static constexpr const char* kAssetPrefix = "file:///android_asset/";
  static constexpr Color kPanelColor{0.95f, 0.95f, 0.92f, 1};
  static constexpr Color kTitleBarColor{0.18f, 0.31f, 0.49f, 1};
  static constexpr float kTitleBarHeight = 28;

  struct Options {
    bool navigation_enabled = false;
    bool input_html_tags_enabled = false;
    bool operator==(const Options&) const = default;
  };
  struct Call {
    std::string method;
    std::vector<JavaValue> args;
    // The fields of the options object the call carried, read at the call.
    std::optional<Options> options;
    // "openURL(\"https://x\", {navigation_enabled=true, input_html_tags_enabled=false})"
    std::string ToString() const;
  };

  // Registers the classes (again) and starts from a fresh state.
  static void Register();

  static std::vector<Call> Calls();
  static std::vector<std::string> CallLines();
  static void ClearCalls();

  static bool HasDelegate();
  static bool HasActivity();
  static bool IsPageOpen();
  static std::string PageUrl();
  // The options of the open page: those it opened with, then setDisplayOptions.
  static std::optional<Options> PageOptions();
  static bool IsSubviewShown();
  // Last showSubview or resizeSubview: top, bottom, left, right.
  static std::vector<int> SubviewMargins();
  static std::string SubviewContent();

  static void SetAutoLoad(bool on);
  static void SetLoadError(const std::string& url, const std::string& error);
  // The folder that stands for the packaged assets; "" checks nothing.
  static void SetAssetFolder(const std::string& folder);
  // The next call of `method` ends with this Java exception.
  static void FailNextCall(const std::string& method, const std::string& exception_class);

  // Callbacks from the library's thread.
  static void RaiseStartedLoading(const std::string& url);
  static void RaiseFinishedLoading(const std::string& url);
  static void RaiseHttpResponse(const std::string& url, const std::string& status_code);
  static void RaiseFinishedLoadingWithError(const std::string& url, const std::string& error);
  static void RaiseJSCallback(const std::string& text);
  // The user's close button: the page closes and onBrowserClosed follows.
  static void UserClosesBrowser();
  // The page goes away without any callback (a library that lost it).
  static void LosePage();
};

}  // namespace engine::standins
