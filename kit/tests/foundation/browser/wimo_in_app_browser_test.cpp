// The browser facade and its Android bridge: the exact wire to the library
// and callbacks raised on the main thread.

#include "kit/foundation/browser/wimo_in_app_browser.h"

#include <thread>

#include "browser_fixture.h"
#include "engine/core/tasks.h"
#include "kit/foundation/browser/wimo_in_app_browser_android.h"
#include "kit/foundation/browser/wimo_in_app_browser_dummy.h"

namespace browser_test {
namespace {

using engine::JavaCall;
using engine::JavaCallKind;
using engine::JavaCallLog;
using engine::JavaKind;
using WimoWORKS::IABrowser::WimoInAppBrowserAndroid;
using WimoWORKS::IABrowser::WimoInAppBrowserDummy;

// The call log is filtered by these two class names, so a count such as one bridge call per
// operation leaves out lines of other classes, for instance the host activity's.
constexpr const char* kBridge = "com.wimoworks.inappbrowser.vexa.VexaBridge";
constexpr const char* kOptions = "com.wimoworks.inappbrowser.data.DisplayOptions";

// Construction leaves three log lines, but only two belong to the bridge: the middle one reads the
// current activity from the host class, and its result is what setActivity passes on. The delegate
// goes first and must be a proxy object.
TEST_F(BrowserTest, ConstructionSetsTheDelegateThenTheCurrentActivity) {
  Browser();
  std::vector<std::string> lines = JavaCallLog::Lines();
  ASSERT_EQ(lines.size(), 3u);
  // A search with rfind from position 0 that returns 0 means "starts with". The text after the @
  // differs from object to object, so it is not compared.
  EXPECT_EQ(lines[0].rfind(std::string(kBridge) + ".setDelegate(" +
                               WimoInAppBrowserAndroid::LISTENER_INTERFACE + "@",
                           0),
            0u)
      << lines[0];
  EXPECT_EQ(lines[1], std::string(engine::JavaHostActivity::kClassName) + ".currentActivity");
  auto calls = JavaCallLog::ForClass(kBridge);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].member, "setActivity");
  EXPECT_EQ(calls[1].args[0].AsObject(), engine::JavaHostActivity::Current());
  EXPECT_TRUE(InAppBrowserStandIn::HasDelegate());
  EXPECT_TRUE(InAppBrowserStandIn::HasActivity());
  EXPECT_TRUE(calls[0].args[0].AsObject().IsProxy());
}

TEST_F(BrowserTest, EveryOperationSendsItsJavaMethodWithTheArgumentKindsInOrder) {
  InAppBrowserStandIn::SetAutoLoad(false);
  // Creates the facade before the table runs. Otherwise the first case would also log setDelegate
  // and setActivity and fail the check for exactly one bridge call.
  Browser();
  JavaCallLog::Clear();
  using K = JavaKind;
  // One operation and the single Java call it must cause. The argument kinds cover the whole list,
  // while the plain values cover only the leading arguments; an options object, where there is
  // one, comes last and is checked by its identity.
  struct Case {
    std::function<bool()> op;
    const char* method;
    std::vector<K> kinds;
    std::vector<engine::JavaValue> plain_args;  // the arguments that are not options
  };
  // Both flags are true because false is what an unconfigured call sends, so a field that was
  // never written would show up.
  DisplayOptions both{true, true};
  // Some rows show a translation between the two sides: a local file path gains the android_asset
  // prefix and shares openURL with web addresses, and Hide sends an explicit false. The open query
  // is negated because no browser is open at that row, so its false answer becomes the true that
  // the loop demands.
  const Case cases[] = {
      {[&] { return Browser().OpenURL("https://a.example/p?q=1", both); },
       "openURL",
       {K::String, K::Object},
       {"https://a.example/p?q=1"}},
      {[&] { return Browser().OpenLocalFile("PrivacyPolicy/Page.html", both); },
       "openURL",
       {K::String, K::Object},
       {"file:///android_asset/PrivacyPolicy/Page.html"}},
      {[&] { return Browser().LoadHTML("<p>hi</p>", both); },
       "loadHTML",
       {K::String, K::Object},
       {"<p>hi</p>"}},
      {[&] { return Browser().SetDisplayOptions(both); }, "setDisplayOptions", {K::Object}, {}},
      {[&] { return Browser().CloseBrowser(); }, "closeBrowser", {}, {}},
      {[&] { return Browser().ClearCache(); }, "clearCache", {}, {}},
      {[&] { return Browser().ExecuteJS("go()"); }, "executeJS", {K::String}, {"go()"}},
      {[&] { return !Browser().IsInAppBrowserOpened(); }, "isInAppBrowserOpened", {}, {}},
      {[&] { return Browser().Show(1, 2, 3, 4); },
       "showSubview",
       {K::Int, K::Int, K::Int, K::Int},
       {1, 2, 3, 4}},
      {[&] { return Browser().Resize(5, 6, 7, 8); },
       "resizeSubview",
       {K::Int, K::Int, K::Int, K::Int},
       {5, 6, 7, 8}},
      {[&] { return Browser().Hide(); }, "hideSubview", {K::Bool}, {false}},
      {[&] { return Browser().OpenSubviewUrl("https://b.example"); },
       "loadSubviewUrl",
       {K::String},
       {"https://b.example"}},
      {[&] { return Browser().OpenSubviewHtml("<b>x</b>"); },
       "loadSubviewHtml",
       {K::String},
       {"<b>x</b>"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    // Cleared for each row, so that the bridge and options counts below belong to this operation
    // alone.
    JavaCallLog::Clear();
    ASSERT_TRUE(c.op());
    auto calls = JavaCallLog::ForClass(kBridge);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, JavaCallKind::StaticCall);
    EXPECT_EQ(calls[0].member, c.method);
    EXPECT_EQ(calls[0].kinds(), c.kinds);
    for (size_t i = 0; i < c.plain_args.size(); ++i) EXPECT_EQ(calls[0].args[i], c.plain_args[i]);
    // The options argument is recognised by the last kind being Object; a row with no arguments
    // has to be excluded first, since back() on an empty vector is undefined.
    bool with_options = !c.kinds.empty() && c.kinds.back() == K::Object;
    if (with_options) {
      // A fresh Java options object, made with no arguments, both fields written.
      auto made = JavaCallLog::ForClass(kOptions);
      // Three entries are one constructor call and two field writes, in that order.
      ASSERT_EQ(made.size(), 3u);
      EXPECT_EQ(made[0].kind, JavaCallKind::Construct);
      EXPECT_TRUE(made[0].args.empty());
      EXPECT_EQ(made[1].member, "navigation_enabled");
      EXPECT_EQ(made[1].args[0], engine::JavaValue(true));
      EXPECT_EQ(made[2].member, "input_html_tags_enabled");
      EXPECT_EQ(made[2].args[0], engine::JavaValue(true));
      // Ties the argument that was sent to the object whose fields were written, not merely to
      // some options object.
      EXPECT_EQ(calls[0].args.back().AsObject().id(), made[1].object_id);
    }
  }
}

// A call without options takes them from the configuration in force at that moment, so the same
// call sends {false, false} before ApplyConfig(true) and {true, false} after it. Options passed
// explicitly win over the configuration.
TEST_F(BrowserTest, EachCallWithOptionsSendsANewOptionsObjectAndDefaultsFollowTheConfiguration) {
  InAppBrowserStandIn::SetAutoLoad(false);
  Browser().OpenURL("https://a.example");
  ApplyConfig(true);
  Browser().OpenURL("https://a.example");
  Browser().OpenURL("https://a.example", DisplayOptions{false, true});
  auto calls = InAppBrowserStandIn::Calls();
  // Two entries come from constructing the browser, setDelegate and setActivity, so the three
  // OpenURL calls sit at indices 2 to 4.
  ASSERT_EQ(calls.size(), 5u);
  using O = InAppBrowserStandIn::Options;
  EXPECT_EQ(calls[2].options, (O{false, false}));
  EXPECT_EQ(calls[3].options, (O{true, false}));
  EXPECT_EQ(calls[4].options, (O{false, true}));
  // Reusing one Java object would let a later call change options that the library still holds
  // from an earlier one.
  EXPECT_NE(calls[2].args[1].AsObject(), calls[3].args[1].AsObject());
  EXPECT_NE(calls[3].args[1].AsObject(), calls[4].args[1].AsObject());
}

TEST_F(BrowserTest, CallbacksFromTheLibraryThreadAreRaisedOnTheMainThreadInOrder) {
  Browser();
  std::vector<std::string> got;
  // Records the thread at the time the handler runs, not at the time the library raised the
  // callback.
  auto note = [&](const std::string& what) {
    got.push_back((engine::MainThread::IsMainThread() ? "main " : "other ") + what);
  };
  Browser().BrowserStartedLoadingEvent.Add([&](const std::string& u) { note("started " + u); });
  Browser().BrowserHttpResponseEvent.Add(
      [&](const std::string& u, const std::string& c) { note("http " + u + " " + c); });
  Browser().BrowserFinishedLoadingEvent.Add([&](const std::string& u) { note("finished " + u); });
  Browser().BrowserFinishedLoadingWithErrorEvent.Add(
      [&](const std::string& u, const std::string& e) { note("error " + u + " " + e); });
  Browser().BrowserClosedEvent.Add([&] { note("closed"); });

  InAppBrowserStandIn::RaiseStartedLoading("u1");
  InAppBrowserStandIn::RaiseHttpResponse("u1", "404");
  InAppBrowserStandIn::RaiseFinishedLoadingWithError("u1", "net::ERR_NAME_NOT_RESOLVED");
  InAppBrowserStandIn::RaiseFinishedLoading("u2");
  InAppBrowserStandIn::RaiseJSCallback("ready");
  InAppBrowserStandIn::UserClosesBrowser();
  // Nothing may reach a handler before the main thread takes its step, even though all six
  // callbacks have already arrived.
  EXPECT_TRUE(got.empty());
  // Subscribed after the callback arrived, before the posted action ran.
  Browser().BrowserJSCallbackEvent.Add([&](const std::string& t) { note("js " + t); });
  Step();
  // The order is that of arrival, not of subscription: the script handler was added last, yet its
  // entry stands before "closed". It is called at all because the event's handlers are looked up
  // when the posted action runs.
  EXPECT_EQ(got, (std::vector<std::string>{"main started u1", "main http u1 404",
                                           "main error u1 net::ERR_NAME_NOT_RESOLVED",
                                           "main finished u2", "main js ready", "main closed"}));
  auto proxy_calls = JavaCallLog::ForClass(WimoInAppBrowserAndroid::LISTENER_INTERFACE);
  ASSERT_EQ(proxy_calls.size(), 6u);
  EXPECT_EQ(proxy_calls[0].kind, JavaCallKind::ProxyCall);
  EXPECT_EQ(proxy_calls[5].member, "onBrowserClosed");
}

// A proxy can outlive its listener or never have one. Java must still get a normal return from the
// call, and no action may be left for the main thread.
TEST_F(BrowserTest, AProxyWithoutListenerDropsCallbacks) {
  auto proxy = std::make_shared<WimoInAppBrowserAndroid::WimoInAppBrowserListenerProxy>(nullptr);
  std::thread library([&] {
    EXPECT_TRUE(proxy->object().Call("onBrowserFinishedLoading", "u").ok());
    EXPECT_TRUE(proxy->object().Call("onBrowserClosed").ok());
  });
  // Joining first guarantees that both calls have finished, so nothing can be posted after the
  // pending count is read.
  library.join();
  Step();
  EXPECT_EQ(engine::MainThread::PendingCount(), 0u);
}

// Emptying the registry makes the Java classes unknown. Constructing the facade still succeeds and
// logs the cause, and later operations return false and log their own method name.
TEST_F(BrowserTest, WithoutTheLibraryEveryCallFailsAndIsLogged) {
  engine::JavaRegistry::Reset();
  Browser();
  EXPECT_TRUE(
      logs().Contains("WimoInAppBrowser: the browser library did not start: setDelegate: "
                      "java.lang.ClassNotFoundException"));
  EXPECT_FALSE(Browser().OpenURL("https://a.example"));
  // False here means that the call failed, the same answer as for a closed browser; callers can
  // tell the two apart only by the log.
  EXPECT_FALSE(Browser().IsInAppBrowserOpened());
  EXPECT_FALSE(Browser().Show(0, 0, 0, 0));
  EXPECT_TRUE(logs().Contains("WimoInAppBrowserAndroid: openURL failed: "));
  EXPECT_TRUE(logs().Contains("WimoInAppBrowserAndroid: showSubview failed: "));
}

// The dummy reports success for an open request but still says that no browser is open, and it
// never touches Java, which is why the call log stays empty.
TEST_F(BrowserTest, TheDummyDoesNothingAndHasNoBrowserOpen) {
  WimoInAppBrowserDummy dummy;
  EXPECT_TRUE(dummy.OpenURL("https://a.example", {}));
  EXPECT_FALSE(dummy.IsInAppBrowserOpened());
  EXPECT_EQ(JavaCallLog::Size(), 0u);
}

}  // namespace
}  // namespace browser_test
