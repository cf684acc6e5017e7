/*
 * Drives the Java in-app browser through static calls and turns its callbacks into calls on a C++
 * listener. The constructor registers the listener proxy with Java, then hands over the host
 * activity, and stops at the first step that fails. Operations go through Call, which logs a
 * failed result and reduces it to a bool; those that take display options convert them to a Java
 * object first. Each operation depends on bridge_class, which stays empty in the editor: there,
 * commands report true and the open query reports false.
 */
#include "kit/foundation/browser/wimo_in_app_browser_android.h"

#include "engine/core/application.h"
#include "engine/java/java_bridge.h"
#include "kit/foundation/wimo_logger.h"

namespace WimoWORKS::IABrowser {

using engine::JavaResult;
using engine::JavaValue;
using Logging::WimoLogger;

namespace {
void LogFailure(const char* method, const JavaResult& r) {
  WimoLogger::LogError(std::string("WimoInAppBrowserAndroid: ") + method +
                       " failed: " + r.exception().ToString());
}
}  // namespace

WimoInAppBrowserAndroid::WimoInAppBrowserListenerProxy::WimoInAppBrowserListenerProxy(
    IWimoInAppBrowserListener* l)
    : engine::JavaProxy(LISTENER_INTERFACE), listener(l) {
  using Args = std::vector<JavaValue>;
  // A callback that arrives with fewer arguments than expected yields empty strings instead of
  // reading past the vector: with one argument, arg(a, 1) returns "".
  auto arg = [](const Args& a, size_t i) -> std::string {
    return i < a.size() ? a[i].AsString() : std::string();
  };
  // The handlers capture this, so the proxy must stay alive at one address while Java can still
  // call it; the bridge holds it through a shared_ptr. The name strings have to match the methods
  // of the Java interface.
  On("onBrowserJSCallback", [this, arg](const Args& a) -> JavaResult {
    if (listener) listener->OnBrowserJSCallback(arg(a, 0));
    return {};
  });
  On("onBrowserFinishedLoading", [this, arg](const Args& a) -> JavaResult {
    if (listener) listener->OnBrowserFinishedLoading(arg(a, 0));
    return {};
  });
  On("onBrowserStartedLoading", [this, arg](const Args& a) -> JavaResult {
    if (listener) listener->OnBrowserStartedLoading(arg(a, 0));
    return {};
  });
  On("onBrowserHttpResponse", [this, arg](const Args& a) -> JavaResult {
    if (listener) listener->OnBrowserHttpResponse(arg(a, 0), arg(a, 1));
    return {};
  });
  On("onBrowserFinishedLoadingWithError", [this, arg](const Args& a) -> JavaResult {
    if (listener) listener->OnBrowserFinishedLoadingWithError(arg(a, 0), arg(a, 1));
    return {};
  });
  On("onBrowserClosed", [this](const Args&) -> JavaResult {
    if (listener) listener->OnBrowserClosed();
    return {};
  });
}

// A failed step is kept in construction_error_ under its name and is not logged here. bridge_class
// stays set after such a failure, so later operations still call Java.
WimoInAppBrowserAndroid::WimoInAppBrowserAndroid(IWimoInAppBrowserListener* listener) {
  if (engine::Application::isEditor()) return;
  bridge_class.emplace(ANDROID_BRIDGE_CLASS);
  proxy_ = std::make_shared<WimoInAppBrowserListenerProxy>(listener);
  // The proxy's constructor has installed its handlers by now, so a callback raised as soon as the
  // delegate is set finds them.
  JavaResult r = bridge_class->CallStatic("setDelegate", proxy_->object());
  if (!r.ok()) {
    construction_error_ = "setDelegate: " + r.exception().ToString();
    return;
  }
  JavaResult activity =
      engine::JavaClass(engine::JavaHostActivity::kClassName).GetStatic("currentActivity");
  if (!activity.ok()) {
    construction_error_ = "currentActivity: " + activity.exception().ToString();
    return;
  }
  r = bridge_class->CallStatic("setActivity", activity.AsObject());
  if (!r.ok()) construction_error_ = "setActivity: " + r.exception().ToString();
}

// Without a class handle this counts as success, so callers in the editor follow their normal
// path.
template <typename... A>
bool WimoInAppBrowserAndroid::Call(const char* method, A&&... args) {
  if (!bridge_class) return true;
  JavaResult r = bridge_class->CallStatic(method, std::forward<A>(args)...);
  if (!r.ok()) LogFailure(method, r);
  return r.ok();
}

template <typename... A>
bool WimoInAppBrowserAndroid::CallWithOptions(const char* method, const DisplayOptions& options,
                                              A&&... args) {
  // Tested before the conversion, so the editor builds no Java object for the options.
  if (!bridge_class) return true;
  JavaResult java_options = options.ToJavaObject();
  if (!java_options.ok()) {
    LogFailure(method, java_options);
    return false;
  }
  // The options go last, after the other arguments: OpenURL(url, o) ends as openURL(url, options)
  // in Java.
  return Call(method, std::forward<A>(args)..., java_options.AsObject());
}

bool WimoInAppBrowserAndroid::OpenURL(const std::string& url, const DisplayOptions& o) {
  return CallWithOptions("openURL", o, url);
}

bool WimoInAppBrowserAndroid::OpenLocalFile(const std::string& file_name, const DisplayOptions& o) {
  return CallWithOptions("openURL", o, std::string(ASSET_URL_PREFIX) + file_name);
}

bool WimoInAppBrowserAndroid::LoadHTML(const std::string& html, const DisplayOptions& o) {
  return CallWithOptions("loadHTML", o, html);
}

bool WimoInAppBrowserAndroid::CloseBrowser() {
  return Call("closeBrowser");
}

bool WimoInAppBrowserAndroid::ExecuteJS(const std::string& js_command) {
  return Call("executeJS", js_command);
}

bool WimoInAppBrowserAndroid::ClearCache() {
  return Call("clearCache");
}

bool WimoInAppBrowserAndroid::SetDisplayOptions(const DisplayOptions& o) {
  if (!bridge_class) return true;
  JavaResult java_options = o.ToJavaObject();
  if (!java_options.ok()) {
    LogFailure("setDisplayOptions", java_options);
    return false;
  }
  return Call("setDisplayOptions", java_options.AsObject());
}

bool WimoInAppBrowserAndroid::IsInAppBrowserOpened() {
  if (!bridge_class) return false;
  JavaResult r = bridge_class->CallStatic("isInAppBrowserOpened");
  // A failed query also answers false, so false alone does not prove that the browser is closed;
  // only the log tells the two cases apart.
  if (!r.ok()) {
    LogFailure("isInAppBrowserOpened", r);
    return false;
  }
  return r.AsBool();
}

bool WimoInAppBrowserAndroid::ShowSubview(int top, int bottom, int left, int right) {
  // Java's int is 32 bits wide; the braces fix that width and would reject a narrowing conversion
  // at compile time.
  return Call("showSubview", int32_t{top}, int32_t{bottom}, int32_t{left}, int32_t{right});
}

bool WimoInAppBrowserAndroid::OpenSubviewUrl(const std::string& url) {
  return Call("loadSubviewUrl", url);
}

bool WimoInAppBrowserAndroid::OpenSubviewHtml(const std::string& html) {
  return Call("loadSubviewHtml", html);
}

bool WimoInAppBrowserAndroid::ResizeSubview(int top, int bottom, int left, int right) {
  return Call("resizeSubview", int32_t{top}, int32_t{bottom}, int32_t{left}, int32_t{right});
}

bool WimoInAppBrowserAndroid::HideSubView(bool clearCache) {
  return Call("hideSubview", clearCache);
}

}  // namespace WimoWORKS::IABrowser
