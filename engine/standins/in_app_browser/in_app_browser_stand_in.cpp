/*
 * Imitates the Java side of an in-app browser library: it registers a bridge class whose static
 * methods record their calls, keep page and subview state, and report loads to the delegate.
 * Opening a page goes through OpenPage, which records, stores the page, makes sure a panel exists
 * and then lets Load choose the callbacks. The panel reads the same state each time it draws. One
 * mutex guards that state, and it is released before the delegate is called. Tests steer the
 * outcome with preset errors and failures, or raise callbacks directly.
 */
#include "engine/standins/in_app_browser/in_app_browser_stand_in.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "engine/core/application.h"
#include "engine/core/file_util.h"
#include "engine/core/screen.h"
#include "engine/core/tasks.h"
#include "engine/core/world.h"
#include "engine/java/java_bridge.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/gui.h"
#include "engine/ui/gui_behaviour.h"

namespace engine::standins {

namespace {

using Options = InAppBrowserStandIn::Options;

// Shared by the bridge methods, the test helpers and the panel; take mu before touching a field.
// The mutex is not recursive, so code holding it must not call Record, Load or OnLibraryThread.
struct State {
  std::mutex mu;
  std::vector<InAppBrowserStandIn::Call> calls;
  JavaObject delegate;
  JavaObject activity;
  bool page_open = false;
  std::string page_url;
  std::string page_html;  // what loadHTML gave
  // Empty when the options argument was null or of another class.
  std::optional<Options> page_options;
  bool subview_shown = false;
  // Top, bottom, left, right; empty until the first show or resize.
  std::vector<int> subview_margins;
  // Either an address or HTML; the panel takes it for HTML when it contains a '<'.
  std::string subview_content;
  bool auto_load = true;
  // Error text by exact URL; an entry stays in force for later loads until Register clears it.
  std::map<std::string, std::string> load_errors;
  std::string asset_folder;
  // Exception class by method name; Record uses an entry once and removes it.
  std::map<std::string, std::string> fail_next;
};

State& S() {
  static State s;
  return s;
}

std::optional<Options> ReadOptions(const JavaValue& v) {
  JavaObject o = v.AsObject();
  if (o.IsNull() || o.className() != InAppBrowserStandIn::kOptionsClass) return std::nullopt;
  return Options{o.PeekField("navigation_enabled").AsBool(),
                 o.PeekField("input_html_tags_enabled").AsBool()};
}

// ---- what the library shows: a plain panel over the page's or subview's area

// The text between <title> and </title>, or "".
std::string HtmlTitle(const std::string& html) {
  auto lower = [](std::string t) {
    // The cast matters: tolower is undefined for negative char values, which bytes above 127 can
    // be.
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return t;
  };
  // Lowering keeps the length, so positions found here also fit the original text. For
  // "<TITLE>Shop</TITLE>" start is 6 and end is 11, which gives four characters from position 7.
  const std::string l = lower(html);
  // Searched without its '>' so that a tag with attributes matches too.
  const size_t open = l.find("<title");
  if (open == std::string::npos) return "";
  const size_t start = l.find('>', open);
  const size_t end = start == std::string::npos ? start : l.find("</title", start);
  if (end == std::string::npos) return "";
  std::string title = html.substr(start + 1, end - start - 1);
  // Line breaks and tabs become spaces to keep the title on one line.
  for (char& c : title)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  return title;
}

// A page's title: its own for HTML at hand (given or packaged), else its host.
std::string PageTitle(const std::string& address, const std::string& html,
                      const std::string& asset_folder) {
  std::string title = HtmlTitle(html);
  if (title.empty() && address.rfind(InAppBrowserStandIn::kAssetPrefix, 0) == 0 &&
      !asset_folder.empty()) {
    std::string path = address.substr(std::string(InAppBrowserStandIn::kAssetPrefix).size());
    // Drops the query and fragment, which are not part of the file name. With neither present,
    // find_first_of gives npos and the whole path stays.
    path = path.substr(0, path.find_first_of("?#"));
    // A path containing ".." is not read; the title then falls back to the host.
    if (path.find("..") == std::string::npos)
      title = HtmlTitle(files::ReadFile(files::Join(asset_folder, path)).value_or(""));
  }
  if (title.empty()) {
    const size_t scheme = address.find("://");
    if (scheme != std::string::npos) {
      const size_t host = scheme + 3;
      title = address.substr(host, address.find_first_of("/?#", host) - host);
    }
  }
  // Reached with an empty title by about:blank, for example, as it has no "://".
  return title.empty() ? "Web page" : title;
}

class InAppBrowserPanel;
// Set by the constructor and cleared by the destructor; ShowPanel reads it to avoid making a
// second panel.
InAppBrowserPanel* g_panel = nullptr;  // main thread

// Drawn after everything else, as the library's views sit over the app.
class InAppBrowserPanel : public Component, public GuiBehaviour {
 public:
  InAppBrowserPanel() { g_panel = this; }
  ~InAppBrowserPanel() override {
    // A newer panel may have taken the pointer over, and its registration must survive this one's
    // end.
    if (g_panel == this) g_panel = nullptr;
  }
  void OnGUI() override {
    bool page = false, subview = false;
    std::vector<int> margins;
    std::string address, html, assets;
    {
      State& s = S();
      // Copies what is needed under the lock and draws after releasing it, so reading a packaged
      // page's title from disk does not hold up other threads.
      std::lock_guard<std::mutex> l(s.mu);
      page = s.page_open;
      subview = s.subview_shown && s.subview_margins.size() == 4;
      // An open page covers the whole screen, so it hides a shown subview.
      if (page) {
        address = s.page_url;
        html = s.page_html;
      } else if (subview) {
        margins = s.subview_margins;
        const bool is_html = s.subview_content.find('<') != std::string::npos;
        address = is_html ? "about:blank" : s.subview_content;
        html = is_html ? s.subview_content : "";
      }
      assets = s.asset_folder;
    }
    if (!page && !subview) return;
    // On a 1080 by 1920 screen, margins 100, 200, 10, 20 give a rectangle at x 10, y 100, 1050
    // wide and 1620 high.
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // Margins are top, bottom, left, right; GUI rectangles start at the top left.
    const Rect area =
        page ? Rect(0, 0, w, h)
             : Rect(float(margins[2]), float(margins[0]), w - float(margins[2]) - float(margins[3]),
                    h - float(margins[0]) - float(margins[1]));
    // Margins that add up to the screen size or more leave nothing to draw.
    if (area.width <= 0 || area.height <= 0) return;
    GUI::DrawRect(area, InAppBrowserStandIn::kPanelColor);
    // An area lower than the title bar gets a shortened bar and no address line.
    const float bar = std::min(area.height, InAppBrowserStandIn::kTitleBarHeight);
    GUI::DrawRect(Rect(area.x, area.y, area.width, bar), InAppBrowserStandIn::kTitleBarColor);
    GUIStyle title;
    title.normal.textColor = Color::white();
    title.fontSize = 14;
    title.alignment = TextAnchor::MiddleLeft;
    title.padding = RectOffset{6, 6, 0, 0};
    GUI::Label(Rect(area.x, area.y, area.width, bar), PageTitle(address, html, assets), title);
    if (area.height > bar) {
      GUIStyle line = title;
      line.normal.textColor = Color(0.25f, 0.25f, 0.25f, 1);
      line.fontSize = 12;
      line.alignment = TextAnchor::UpperLeft;
      line.padding = RectOffset{6, 6, 4, 0};
      GUI::Label(Rect(area.x, area.y + bar, area.width, std::min(area.height - bar, 20.0f)),
                 address, line);
    }
  }
  const char* TypeName() const override { return "InAppBrowserPanel"; }
};

// Makes the panel of this world when there is none (on the main thread).
void ShowPanel() {
  auto make = [] {
    // Tested when the task runs, not when it is posted, so several queued requests still make one
    // panel.
    if (g_panel || !World::Current()) return;
    SceneObject* o = SceneObject::Create("InAppBrowserStandIn");
    // Keeps the panel across scene changes; it stays for good and draws nothing while neither page
    // nor subview is shown.
    DontDestroyOnLoad(o);
    o->AddComponent<InAppBrowserPanel>();
  };
  if (MainThread::IsMainThread())
    make();
  else
    MainThread::Post(make);
}

// Records the call; gives the exception to end it with, if one was asked for.
std::optional<JavaException> Record(const std::string& method, const JavaArgs& args,
                                    std::optional<Options> options = std::nullopt) {
  State& s = S();
  std::lock_guard<std::mutex> l(s.mu);
  // Added before the failure lookup, so a call that ends in an exception is listed too.
  s.calls.push_back({method, args, options});
  auto it = s.fail_next.find(method);
  if (it == s.fail_next.end()) return std::nullopt;
  // Built before the erase, which invalidates the iterator.
  JavaException e{it->second, "stand-in failure of " + method};
  s.fail_next.erase(it);
  return e;
}

// Runs the callbacks one after another on a thread of the library's own.
void OnLibraryThread(const std::vector<std::pair<std::string, JavaArgs>>& callbacks) {
  JavaObject delegate;
  {
    // The lock covers only this copy. A callback may call the bridge again, and that takes the
    // same mutex from another thread while this one waits in join.
    std::lock_guard<std::mutex> l(S().mu);
    delegate = S().delegate;
  }
  // With no delegate set, the callbacks are dropped.
  if (delegate.IsNull()) return;
  // One thread runs the whole list, which keeps the order. The join below keeps the captured
  // references valid and means the callbacks have finished when this function returns.
  std::thread library([&] {
    for (const auto& [method, args] : callbacks) delegate.CallWithArgs(method, args);
  });
  library.join();
}

bool IsAssetUrl(const std::string& url) {
  return url.rfind(InAppBrowserStandIn::kAssetPrefix, 0) == 0;
}

// The page's load as the library would report it.
void Load(const std::string& url) {
  std::optional<std::string> error;
  {
    State& s = S();
    std::lock_guard<std::mutex> l(s.mu);
    // With automatic loading off nothing is reported; the Raise functions can then play the
    // callbacks one by one.
    if (!s.auto_load) return;
    // A preset error comes first, so it applies to packaged and network addresses alike.
    auto it = s.load_errors.find(url);
    if (it != s.load_errors.end()) {
      error = it->second;
    } else if (IsAssetUrl(url)) {
      std::string path = url.substr(std::string(InAppBrowserStandIn::kAssetPrefix).size());
      path = path.substr(0, path.find_first_of("?#"));
      // Without an asset folder there is nothing to check against, and the load counts as
      // successful.
      if (!s.asset_folder.empty() &&
          !std::filesystem::is_regular_file(std::filesystem::path(s.asset_folder) / path))
        error = "net::ERR_FILE_NOT_FOUND";
    } else if (url.rfind("http", 0) == 0 &&
               Application::internetReachability() == NetworkReachability::NotReachable) {
      error = "net::ERR_INTERNET_DISCONNECTED";
    }
  }
  // The start is reported in either case. A reachable "https" address then gives a response of 200
  // and a finish, while an unreachable one gives only the error.
  std::vector<std::pair<std::string, JavaArgs>> callbacks = {
      {"onBrowserStartedLoading", {JavaValue(url)}}};
  if (error) {
    callbacks.push_back({"onBrowserFinishedLoadingWithError", {JavaValue(url), JavaValue(*error)}});
  } else {
    // The prefix test covers https as well; about:blank gets no response callback.
    if (url.rfind("http", 0) == 0)
      callbacks.push_back({"onBrowserHttpResponse", {JavaValue(url), JavaValue("200")}});
    callbacks.push_back({"onBrowserFinishedLoading", {JavaValue(url)}});
  }
  OnLibraryThread(callbacks);
}

JavaResult OpenPage(const std::string& method, const JavaArgs& a, const std::string& url,
                    const std::string& html = "") {
  // Both opening methods take their options as the second argument. They are read now, so the
  // record keeps the values of this moment.
  std::optional<Options> options = ReadOptions(a[1]);
  // A requested failure returns before the state changes, so the previous page, if there was one,
  // stays as it was.
  if (auto e = Record(method, a, options)) return *e;
  {
    State& s = S();
    std::lock_guard<std::mutex> l(s.mu);
    // Stored before Load, so a delegate that asks during a callback finds the page open.
    s.page_open = true;
    s.page_url = url;
    s.page_html = html;
    s.page_options = options;
  }
  ShowPanel();
  Load(url);
  return {};
}

JavaResult Margins(const std::string& method, const JavaArgs& a, bool show) {
  if (auto e = Record(method, a)) return *e;
  State& s = S();
  std::lock_guard<std::mutex> l(s.mu);
  s.subview_margins = {a[0].AsInt(), a[1].AsInt(), a[2].AsInt(), a[3].AsInt()};
  // A resize stores the margins but leaves visibility alone, so it can come before the first show,
  // which then brings its own margins.
  if (show) s.subview_shown = true;
  ShowPanel();
  return {};
}

}  // namespace

std::string InAppBrowserStandIn::Call::ToString() const {
  std::string out = method + "(";
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) out += ", ";
    // Printed from the copy taken at call time, not from the Java object, whose fields may have
    // changed since.
    if (options && args[i].AsObject().className() == kOptionsClass) {
      out += std::string("{navigation_enabled=") +
             (options->navigation_enabled ? "true" : "false") +
             ", input_html_tags_enabled=" + (options->input_html_tags_enabled ? "true" : "false") +
             "}";
    } else if (args[i].kind() == JavaKind::Object) {
      // Other objects are shown by class name alone.
      out += args[i].AsObject().className();
    } else {
      out += args[i].ToString();
    }
  }
  return out + ")";
}

void InAppBrowserStandIn::Register() {
  {
    // Returns to a fresh state for the next run, except for asset_folder, which keeps its value
    // across registrations.
    State& s = S();
    std::lock_guard<std::mutex> l(s.mu);
    s.calls.clear();
    s.delegate = JavaObject();
    s.activity = JavaObject();
    s.page_open = false;
    s.page_url.clear();
    s.page_html.clear();
    s.page_options.reset();
    s.subview_shown = false;
    s.subview_margins.clear();
    s.subview_content.clear();
    s.auto_load = true;
    s.load_errors.clear();
    s.fail_next.clear();
  }
  using K = JavaKind;
  JavaClassDef bridge(kBridgeClass);
  bridge.Static("setDelegate", {K::Object}, [](const JavaArgs& a) -> JavaResult {
    // Record comes before the lock here and in the methods below, because it locks the same mutex
    // itself. Returning its exception at once leaves the state untouched.
    if (auto e = Record("setDelegate", a)) return *e;
    std::lock_guard<std::mutex> l(S().mu);
    S().delegate = a[0].AsObject();
    return {};
  });
  bridge.Static("setActivity", {K::Object}, [](const JavaArgs& a) -> JavaResult {
    if (auto e = Record("setActivity", a)) return *e;
    std::lock_guard<std::mutex> l(S().mu);
    S().activity = a[0].AsObject();
    return {};
  });
  bridge.Static("setDisplayOptions", {K::Object}, [](const JavaArgs& a) -> JavaResult {
    std::optional<Options> options = ReadOptions(a[0]);
    if (auto e = Record("setDisplayOptions", a, options)) return *e;
    std::lock_guard<std::mutex> l(S().mu);
    // Options replace those of an open page; with no page open they are recorded and otherwise
    // ignored.
    if (S().page_open) S().page_options = options;
    return {};
  });
  bridge.Static("clearCache", {}, [](const JavaArgs& a) -> JavaResult {
    if (auto e = Record("clearCache", a)) return *e;
    return {};
  });
  bridge.Static("closeBrowser", {}, [](const JavaArgs& a) -> JavaResult {
    if (auto e = Record("closeBrowser", a)) return *e;
    std::lock_guard<std::mutex> l(S().mu);
    // Closing from the app sends no onBrowserClosed; UserClosesBrowser does.
    S().page_open = false;
    return {};
  });
  bridge.Static("executeJS", {K::String}, [](const JavaArgs& a) -> JavaResult {
    if (auto e = Record("executeJS", a)) return *e;
    return {};
  });
  bridge.Static("isInAppBrowserOpened", {}, [](const JavaArgs& a) -> JavaResult {
    if (auto e = Record("isInAppBrowserOpened", a)) return *e;
    std::lock_guard<std::mutex> l(S().mu);
    return S().page_open;
  });
  bridge.Static("loadHTML", {K::String, K::Object}, [](const JavaArgs& a) -> JavaResult {
    // HTML has no address of its own, so its load is reported as about:blank.
    return OpenPage("loadHTML", a, "about:blank", a[0].AsString());
  });
  bridge.Static("openURL", {K::String, K::Object}, [](const JavaArgs& a) -> JavaResult {
    return OpenPage("openURL", a, a[0].AsString());
  });
  bridge.Static("loadSubviewUrl", {K::String}, [](const JavaArgs& a) -> JavaResult {
    if (auto e = Record("loadSubviewUrl", a)) return *e;
    std::lock_guard<std::mutex> l(S().mu);
    // Only stores the content: it neither shows the subview nor reports a load.
    S().subview_content = a[0].AsString();
    return {};
  });
  bridge.Static("loadSubviewHtml", {K::String}, [](const JavaArgs& a) -> JavaResult {
    if (auto e = Record("loadSubviewHtml", a)) return *e;
    std::lock_guard<std::mutex> l(S().mu);
    S().subview_content = a[0].AsString();
    return {};
  });
  bridge.Static("hideSubview", {K::Bool}, [](const JavaArgs& a) -> JavaResult {
    if (auto e = Record("hideSubview", a)) return *e;
    std::lock_guard<std::mutex> l(S().mu);
    S().subview_shown = false;
    // True also discards the content. With false it is kept, so a later showSubview brings the
    // same content back.
    if (a[0].AsBool()) S().subview_content.clear();
    return {};
  });
  bridge.Static("resizeSubview", {K::Int, K::Int, K::Int, K::Int},
                [](const JavaArgs& a) -> JavaResult { return Margins("resizeSubview", a, false); });
  bridge.Static("showSubview", {K::Int, K::Int, K::Int, K::Int},
                [](const JavaArgs& a) -> JavaResult { return Margins("showSubview", a, true); });
  JavaRegistry::Register(bridge);

  JavaClassDef options(kOptionsClass);
  options.Field("navigation_enabled", false).Field("input_html_tags_enabled", false);
  JavaRegistry::Register(options);
}

std::vector<InAppBrowserStandIn::Call> InAppBrowserStandIn::Calls() {
  std::lock_guard<std::mutex> l(S().mu);
  return S().calls;
}

std::vector<std::string> InAppBrowserStandIn::CallLines() {
  std::vector<std::string> lines;
  // Calls() returns a copy, so the lines are built without holding the lock.
  for (const Call& c : Calls()) lines.push_back(c.ToString());
  return lines;
}

void InAppBrowserStandIn::ClearCalls() {
  std::lock_guard<std::mutex> l(S().mu);
  S().calls.clear();
}

bool InAppBrowserStandIn::HasDelegate() {
  std::lock_guard<std::mutex> l(S().mu);
  return !S().delegate.IsNull();
}

bool InAppBrowserStandIn::HasActivity() {
  std::lock_guard<std::mutex> l(S().mu);
  return !S().activity.IsNull();
}

bool InAppBrowserStandIn::IsPageOpen() {
  std::lock_guard<std::mutex> l(S().mu);
  return S().page_open;
}

std::string InAppBrowserStandIn::PageUrl() {
  std::lock_guard<std::mutex> l(S().mu);
  // Closing leaves the stored address in place, so the open flag decides whether it is given out.
  return S().page_open ? S().page_url : "";
}

std::optional<Options> InAppBrowserStandIn::PageOptions() {
  std::lock_guard<std::mutex> l(S().mu);
  return S().page_open ? S().page_options : std::nullopt;
}

bool InAppBrowserStandIn::IsSubviewShown() {
  std::lock_guard<std::mutex> l(S().mu);
  return S().subview_shown;
}

std::vector<int> InAppBrowserStandIn::SubviewMargins() {
  std::lock_guard<std::mutex> l(S().mu);
  return S().subview_margins;
}

std::string InAppBrowserStandIn::SubviewContent() {
  std::lock_guard<std::mutex> l(S().mu);
  return S().subview_content;
}

void InAppBrowserStandIn::SetAutoLoad(bool on) {
  std::lock_guard<std::mutex> l(S().mu);
  S().auto_load = on;
}

void InAppBrowserStandIn::SetLoadError(const std::string& url, const std::string& error) {
  std::lock_guard<std::mutex> l(S().mu);
  S().load_errors[url] = error;
}

void InAppBrowserStandIn::SetAssetFolder(const std::string& folder) {
  std::lock_guard<std::mutex> l(S().mu);
  S().asset_folder = folder;
}

void InAppBrowserStandIn::FailNextCall(const std::string& method,
                                       const std::string& exception_class) {
  std::lock_guard<std::mutex> l(S().mu);
  // A second request for the same method replaces the first; they do not queue up.
  S().fail_next[method] = exception_class;
}

void InAppBrowserStandIn::RaiseStartedLoading(const std::string& url) {
  // The Raise functions only notify the delegate: page and subview state stay as they are, and no
  // call is recorded.
  OnLibraryThread({{"onBrowserStartedLoading", {JavaValue(url)}}});
}

void InAppBrowserStandIn::RaiseFinishedLoading(const std::string& url) {
  OnLibraryThread({{"onBrowserFinishedLoading", {JavaValue(url)}}});
}

void InAppBrowserStandIn::RaiseHttpResponse(const std::string& url,
                                            const std::string& status_code) {
  OnLibraryThread({{"onBrowserHttpResponse", {JavaValue(url), JavaValue(status_code)}}});
}

void InAppBrowserStandIn::RaiseFinishedLoadingWithError(const std::string& url,
                                                        const std::string& error) {
  OnLibraryThread({{"onBrowserFinishedLoadingWithError", {JavaValue(url), JavaValue(error)}}});
}

void InAppBrowserStandIn::RaiseJSCallback(const std::string& text) {
  OnLibraryThread({{"onBrowserJSCallback", {JavaValue(text)}}});
}

void InAppBrowserStandIn::UserClosesBrowser() {
  {
    // The inner scope frees the lock before the callback, and the page already counts as closed
    // when the delegate hears of it.
    std::lock_guard<std::mutex> l(S().mu);
    S().page_open = false;
  }
  OnLibraryThread({{"onBrowserClosed", {}}});
}

void InAppBrowserStandIn::LosePage() {
  std::lock_guard<std::mutex> l(S().mu);
  // Unlike UserClosesBrowser, this tells the delegate nothing, so only a query such as
  // isInAppBrowserOpened reveals that the page is gone.
  S().page_open = false;
}

}  // namespace engine::standins
