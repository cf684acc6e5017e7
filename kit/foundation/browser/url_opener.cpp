/*
 * Runs the life of one full-screen page, from Show to the close report. Show sets the shared
 * `state` flag, subscribes three handlers to the browser's events, and opens either the page or
 * the offline page. A load error may switch to the offline page, the first real page that loads
 * ends the watch for errors, and the close event clears the flag. The three static handles record
 * which subscriptions are live, with 0 meaning none.
 */
#include "kit/foundation/browser/url_opener.h"

#include "engine/core/application.h"
#include "kit/foundation/app_config/app_config.h"
#include "kit/foundation/browser/wimo_in_app_browser.h"
#include "kit/foundation/wimo_logger.h"

namespace WimoWORKS {

using IABrowser::WimoInAppBrowser;
using Logging::WimoLogger;

namespace {
// Load errors that mean the network is missing: the offline page replaces them.
bool IsNetworkError(const std::string& error) {
  // The texts are compared exactly, so any other error counts as a fault of the page and does not
  // bring up the offline page.
  return error == "net::ERR_INTERNET_DISCONNECTED" || error == "net::ERR_NAME_NOT_RESOLVED" ||
         error == "net::ERR_CONNECTION_TIMED_OUT" || error == "net::ERR_CONNECTION_ABORTED";
}

template <typename E>
void RemoveHandler(E& ev, engine::EventHandle& h) {
  // Zeroing the handle makes a second removal do nothing, so the event handlers and UnsubscribeAll
  // can overlap freely.
  if (h) ev.Remove(h);
  h = 0;
}
}  // namespace

std::string UrlOpener::EscapeDataString(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Three output bytes per input byte is the worst case, so the string does not have to grow in
  // the loop.
  out.reserve(text.size() * 3);
  // Bytes are read as unsigned so that those from 0x80 up give a table index of 8 to 15 and not a
  // negative one. A space (0x20) becomes %20, and a two-byte UTF-8 character becomes two escapes,
  // such as C3 A9 to %C3%A9.
  for (unsigned char c : text) {
    bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string UrlOpener::GetOfflinePagePath(const std::string& url) {
  return std::string(OFFLINE_PAGE) + "?redirectUrl=" + EscapeDataString(url);
}

void UrlOpener::Subscribe() {
  WimoInAppBrowser& b = WimoInAppBrowser::instance();
  // Handlers left from an earlier page go first; overwriting their handles would leave them
  // subscribed with no way to remove them, and each event would then be handled twice.
  UnsubscribeAll();
  error_handler = b.BrowserFinishedLoadingWithErrorEvent.Add(
      [](const std::string& url, const std::string& error) {
        OnBrowserFinishedLoadingWithError(url, error);
      });
  loaded_handler = b.BrowserFinishedLoadingEvent.Add(
      [](const std::string& url) { OnBrowserFinishedLoading(url); });
  closed_handler = b.BrowserClosedEvent.Add([] { OnBrowserClosed(); });
}

void UrlOpener::UnsubscribeAll() {
  WimoInAppBrowser& b = WimoInAppBrowser::instance();
  RemoveHandler(b.BrowserFinishedLoadingWithErrorEvent, error_handler);
  RemoveHandler(b.BrowserFinishedLoadingEvent, loaded_handler);
  RemoveHandler(b.BrowserClosedEvent, closed_handler);
}

void UrlOpener::OpenFailed(const std::string& what) {
  WimoLogger::LogError("UrlOpener: could not open " + what);
  UnsubscribeAll();
  state = false;
}

void UrlOpener::Show(const std::string& url) {
  WimoInAppBrowser& b = WimoInAppBrowser::instance();
  if (state) {
    if (b.IsInAppBrowserOpened()) return;
    // The close report got lost: nothing is open, so the flag is stale.
    WimoLogger::LogWarning("UrlOpener: no page is open; opening " + url);
    state = false;
  }
  // The flag and handlers are set up before the open call; when that call answers false,
  // OpenFailed takes both back so that the next Show starts afresh.
  state = true;
  Subscribe();
  bool opened =
      engine::Application::internetReachability() != engine::NetworkReachability::NotReachable
          ? b.OpenURL(url)
          : b.OpenLocalFile(GetOfflinePagePath(url), options_navigation_enabled);
  if (!opened) OpenFailed(url);
}

void UrlOpener::OnBrowserFinishedLoadingWithError(const std::string& url,
                                                  const std::string& error) {
  WimoLogger::Log("~~~~~~~~~~~~~~~~~~~~~~~OnBrowserFinishedLoadingWithError");
  if (!IsNetworkError(error)) return;
  WimoInAppBrowser& b = WimoInAppBrowser::instance();
  b.CloseBrowser();
  WimoLogger::Log("URL: " + url + "\n" + error);
  if (!b.OpenLocalFile(GetOfflinePagePath(url), options_navigation_enabled))
    OpenFailed("the offline page for " + url);
}

void UrlOpener::OnBrowserFinishedLoading(const std::string& url) {
  WimoLogger::Log("~~~~~~~~~~~~~~~~~~~~~~~OnBrowserFinishedLoading");
  // A file URL here is the packaged offline page. The handlers stay subscribed so that the real
  // page it leads on to is still watched for success or a network error.
  if (url.find("file:///") != std::string::npos) return;
  WimoInAppBrowser& b = WimoInAppBrowser::instance();
  // From the first real page on, later load errors no longer bring up the offline page. The close
  // handler is kept because it has to clear `state`.
  RemoveHandler(b.BrowserFinishedLoadingWithErrorEvent, error_handler);
  RemoveHandler(b.BrowserFinishedLoadingEvent, loaded_handler);
  bool navigation = AppConfig::settings && AppConfig::settings->allow_webview_navigation;
  b.SetDisplayOptions(navigation ? options_navigation_enabled : options_navigation_disabled);
}

void UrlOpener::OnBrowserClosed() {
  WimoLogger::Log("~~~~~~~~~~~~~~~~~~~~~~~OnBrowserClosed");
  RemoveHandler(WimoInAppBrowser::instance().BrowserClosedEvent, closed_handler);
  state = false;
}

void UrlOpener::Reset() {
  state = false;
  options_navigation_enabled = {true, false};
  options_navigation_disabled = {false, false};
  error_handler = loaded_handler = closed_handler = 0;
}

}  // namespace WimoWORKS
