/*
 * Passes main-thread calls down to the Android bridge and library callbacks back up as events. The
 * first instance() call creates the facade and then the bridge, which receives the facade as its
 * listener. Operations forward to the shared `browser_` and return its answer unchanged. Callbacks
 * take the other way: each copies its arguments into an action posted to the main thread, where
 * the event is raised.
 */
#include "kit/foundation/browser/wimo_in_app_browser.h"

#include "engine/core/tasks.h"
#include "kit/foundation/browser/wimo_in_app_browser_android.h"
#include "kit/foundation/wimo_logger.h"

namespace WimoWORKS::IABrowser {

using Logging::WimoLogger;

WimoInAppBrowser& WimoInAppBrowser::instance() {
  if (!privateInstance) {
    // The pointer is stored before Init runs because Init hands it to the bridge as the listener.
    // The operations use `browser_` without a null check, relying on callers coming through here
    // first.
    privateInstance = new WimoInAppBrowser();
    Init();
  }
  return *privateInstance;
}

void WimoInAppBrowser::Init() {
  // Callbacks are handed to the main thread's queue (engine::MainThread),
  // the thread of this first use.
  auto android = std::make_unique<WimoInAppBrowserAndroid>(privateInstance);
  // A bridge that reports a construction error is still installed, so `browser_` is not null and
  // later operations can be called on it.
  if (!android->construction_error().empty())
    WimoLogger::LogError("WimoInAppBrowser: the browser library did not start: " +
                         android->construction_error());
  browser_ = std::move(android);
}

bool WimoInAppBrowser::OpenURL(const std::string& url,
                               const std::optional<DisplayOptions>& display_options) {
  // The default is worked out at each call, so a configuration applied since the last page takes
  // effect on the next one.
  return browser_->OpenURL(url, display_options.value_or(DisplayOptions::GetDefaultOptions()));
}

bool WimoInAppBrowser::OpenLocalFile(const std::string& file_name,
                                     const std::optional<DisplayOptions>& display_options) {
  return browser_->OpenLocalFile(file_name,
                                 display_options.value_or(DisplayOptions::GetDefaultOptions()));
}

bool WimoInAppBrowser::LoadHTML(const std::string& html,
                                const std::optional<DisplayOptions>& display_options) {
  return browser_->LoadHTML(html, display_options.value_or(DisplayOptions::GetDefaultOptions()));
}

bool WimoInAppBrowser::CloseBrowser() {
  return browser_->CloseBrowser();
}
bool WimoInAppBrowser::ClearCache() {
  return browser_->ClearCache();
}
bool WimoInAppBrowser::ExecuteJS(const std::string& js_command) {
  return browser_->ExecuteJS(js_command);
}
bool WimoInAppBrowser::SetDisplayOptions(const DisplayOptions& display_options) {
  return browser_->SetDisplayOptions(display_options);
}
bool WimoInAppBrowser::IsInAppBrowserOpened() {
  return browser_->IsInAppBrowserOpened();
}

bool WimoInAppBrowser::OpenSubviewUrl(const std::string& url) {
  WimoLogger::Log(url);
  return browser_->OpenSubviewUrl(url);
}

bool WimoInAppBrowser::OpenSubviewHtml(const std::string& html) {
  return browser_->OpenSubviewHtml(html);
}

bool WimoInAppBrowser::Show(int top, int bottom, int left, int right) {
  return browser_->ShowSubview(top, bottom, left, right);
}

bool WimoInAppBrowser::Resize(int top, int bottom, int left, int right) {
  return browser_->ResizeSubview(top, bottom, left, right);
}

bool WimoInAppBrowser::Hide() {
  // The argument is `clearCache`; false keeps the content for the next Show.
  return browser_->HideSubView(false);
}

void WimoInAppBrowser::OnBrowserJSCallback(const std::string& callback) {
  // The text is captured by value because the action runs after this call may have returned, when
  // the caller's string may no longer exist. The same holds for the other callbacks below.
  engine::MainThread::Post([this, callback] {
    // Subscribers are looked up when the action runs, not when it is posted, so a handler removed
    // in between is not called.
    if (!BrowserJSCallbackEvent.Empty()) BrowserJSCallbackEvent.Invoke(callback);
  });
}

void WimoInAppBrowser::OnBrowserFinishedLoading(const std::string& url) {
  engine::MainThread::Post([this, url] {
    if (!BrowserFinishedLoadingEvent.Empty()) BrowserFinishedLoadingEvent.Invoke(url);
  });
}

void WimoInAppBrowser::OnBrowserStartedLoading(const std::string& url) {
  engine::MainThread::Post([this, url] {
    if (!BrowserStartedLoadingEvent.Empty()) BrowserStartedLoadingEvent.Invoke(url);
  });
}

void WimoInAppBrowser::OnBrowserHttpResponse(const std::string& url,
                                             const std::string& status_code) {
  // Both strings travel in one action, so a status code stays paired with its URL.
  engine::MainThread::Post([this, url, status_code] {
    if (!BrowserHttpResponseEvent.Empty()) BrowserHttpResponseEvent.Invoke(url, status_code);
  });
}

void WimoInAppBrowser::OnBrowserFinishedLoadingWithError(const std::string& url,
                                                         const std::string& error) {
  engine::MainThread::Post([this, url, error] {
    if (!BrowserFinishedLoadingWithErrorEvent.Empty())
      BrowserFinishedLoadingWithErrorEvent.Invoke(url, error);
  });
}

void WimoInAppBrowser::OnBrowserClosed() {
  engine::MainThread::Post([this] {
    if (!BrowserClosedEvent.Empty()) BrowserClosedEvent.Invoke();
  });
}

void WimoInAppBrowser::Reset() {
  // The bridge goes first because it was built with a pointer to the instance; deleting the
  // instance first would leave the bridge holding a dangling listener. Clearing the pointer makes
  // the next instance() call build both again.
  browser_.reset();
  delete privateInstance;
  privateInstance = nullptr;
}

}  // namespace WimoWORKS::IABrowser
