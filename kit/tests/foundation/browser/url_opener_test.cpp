// The URL opener: one page at a time, the offline page, network errors and
// the navigation option after a real page has loaded.

#include "kit/foundation/browser/url_opener.h"

#include "browser_fixture.h"
#include "engine/core/application.h"

namespace browser_test {
namespace {

using engine::Application;
using engine::NetworkReachability;
using Options = InAppBrowserStandIn::Options;
using WimoWORKS::UrlOpener;

constexpr const char* kPolicy = "https://www.example.com/privacy?lang=en&x=1";
// The asset folder's prefix, the offline page's path and kPolicy with its reserved characters
// escaped, so that the whole address, query included, travels as one redirectUrl value.
constexpr const char* kOfflinePolicy =
    "file:///android_asset/PrivacyPolicy/PrivacyPolicyNoWifi.html?redirectUrl="
    "https%3A%2F%2Fwww.example.com%2Fprivacy%3Flang%3Den%26x%3D1";
// The first option is navigation, the second is input.
const Options kNavigation{true, false};
const Options kNoNavigation{false, false};

class UrlOpenerTest : public BrowserTest {
 protected:
  void TearDown() override {
    // Reachability is global to the application. Without this, a test that went offline would make
    // later ones open the offline page instead of their address.
    Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    BrowserTest::TearDown();
  }
  // Addresses in call order. A call that was made to fail is listed too, so this counts attempts
  // and not pages that opened.
  static std::vector<std::string> Opened() {
    std::vector<std::string> urls;
    for (const auto& c : InAppBrowserStandIn::Calls())
      if (c.method == "openURL") urls.push_back(c.args[0].AsString());
    return urls;
  }
  static int CountCalls(const std::string& method) {
    int n = 0;
    for (const auto& c : InAppBrowserStandIn::Calls()) n += c.method == method;
    return n;
  }
};

TEST_F(UrlOpenerTest, OfflinePagePathEscapesTheUrlAsUriData) {
  struct Case {
    const char* url;
    const char* escaped;
  };
  // Letters, digits and "-._~" stay as they are; each other byte becomes % and two uppercase hex
  // digits. A space is %20, not a plus sign, and characters outside ASCII are escaped per UTF-8
  // byte, so the two bytes of the accented e give %C3%A9.
  const Case cases[] = {
      {"", ""},
      {"AZaz09-._~", "AZaz09-._~"},
      {"https://a.b/c d?e=f&g#h", "https%3A%2F%2Fa.b%2Fc%20d%3Fe%3Df%26g%23h"},
      {"+!*'()[]@$,;%", "%2B%21%2A%27%28%29%5B%5D%40%24%2C%3B%25"},
      {"caf\xc3\xa9 \xe2\x82\xac", "caf%C3%A9%20%E2%82%AC"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UrlOpener::GetOfflinePagePath(c.url),
              std::string("PrivacyPolicy/PrivacyPolicyNoWifi.html?redirectUrl=") + c.escaped)
        << c.url;
  }
}

TEST_F(UrlOpenerTest, ASecondShowWhileThePageIsOpenOpensNothing) {
  UrlOpener::Show(kPolicy);
  Step();
  UrlOpener::Show(kPolicy);
  UrlOpener::Show("https://other.example");
  Step();
  // The two later calls are dropped, not queued: neither address appears here, and closing the
  // browser does not open them afterwards.
  EXPECT_EQ(Opened(), std::vector<std::string>{kPolicy});
  EXPECT_TRUE(UrlOpener::state);
  // Once the user closes the browser the next Show opens again.
  InAppBrowserStandIn::UserClosesBrowser();
  Step();
  EXPECT_FALSE(UrlOpener::state);
  EXPECT_TRUE(logs().Contains("~~~~~~~~~~~~~~~~~~~~~~~OnBrowserClosed"));
  UrlOpener::Show("https://other.example");
  EXPECT_EQ(Opened(), (std::vector<std::string>{kPolicy, "https://other.example"}));
}

// Show() checks reachability before it opens anything, so the real address is never tried and the
// offline page is the single openURL call, already made before the first frame.
TEST_F(UrlOpenerTest, WithoutNetworkTheOfflinePageOpensWithNavigation) {
  Application::SetInternetReachability(NetworkReachability::NotReachable);
  UrlOpener::Show(kPolicy);
  ASSERT_EQ(Opened(), std::vector<std::string>{kOfflinePolicy});
  EXPECT_EQ(InAppBrowserStandIn::Calls().back().options, kNavigation);
  Step();
  // The packaged page's load leaves the handlers in place and the options alone.
  EXPECT_EQ(CountCalls("setDisplayOptions"), 0);
  EXPECT_EQ(InAppBrowserStandIn::PageOptions(), kNavigation);
}

TEST_F(UrlOpenerTest, OnlyTheFourNetworkErrorsReplaceThePageWithTheOfflinePage) {
  struct Case {
    const char* error;
    bool offline;
  };
  // The text is compared exactly: lower case, a trailing space or an empty error does not match,
  // and a refused connection is not among the four.
  const Case cases[] = {
      {"net::ERR_INTERNET_DISCONNECTED", true},
      {"net::ERR_NAME_NOT_RESOLVED", true},
      {"net::ERR_CONNECTION_TIMED_OUT", true},
      {"net::ERR_CONNECTION_ABORTED", true},
      {"net::ERR_CONNECTION_REFUSED", false},
      {"net::ERR_CERT_DATE_INVALID", false},
      {"net::err_name_not_resolved", false},
      {"net::ERR_NAME_NOT_RESOLVED ", false},
      {"", false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    // A new address for each case keeps the load error set for an earlier case from applying to
    // this one.
    std::string url = "https://site" + std::to_string(n++) + ".example/";
    InAppBrowserStandIn::SetLoadError(url, c.error);
    // The checks below count calls and log lines for one case, so both records must be emptied
    // before Show().
    InAppBrowserStandIn::ClearCalls();
    logs().Clear();
    UrlOpener::Show(url);
    Step();
    EXPECT_TRUE(logs().Contains("~~~~~~~~~~~~~~~~~~~~~~~OnBrowserFinishedLoadingWithError"));
    if (c.offline) {
      // The failed page is closed before the offline one opens, and the busy flag is still set
      // afterwards, as checked below for both kinds of error.
      EXPECT_EQ(CountCalls("closeBrowser"), 1);
      EXPECT_EQ(Opened(), (std::vector<std::string>{
                              url, "file:///android_asset/" + UrlOpener::GetOfflinePagePath(url)}));
      EXPECT_EQ(InAppBrowserStandIn::Calls().back().options, kNavigation);
      EXPECT_TRUE(logs().Contains("URL: " + url + "\n" + c.error));
    } else {
      EXPECT_EQ(CountCalls("closeBrowser"), 0);
      EXPECT_EQ(Opened(), std::vector<std::string>{url});
      // The one plain log line is the handler's own message; no address or error text is logged
      // when the page stays.
      EXPECT_EQ(logs().Count(engine::LogType::Log), 1);
      // Still subscribed: a later load of a real page sets the options.
      InAppBrowserStandIn::RaiseFinishedLoading(url);
      Step();
      EXPECT_EQ(CountCalls("setDisplayOptions"), 1);
    }
    EXPECT_TRUE(UrlOpener::state);
    InAppBrowserStandIn::UserClosesBrowser();
    Step();
    // An assertion that stops the test, because each following case has to start with no page
    // open.
    ASSERT_FALSE(UrlOpener::state);
  }
}

TEST_F(UrlOpenerTest, AfterARealPageLoadsNavigationFollowsTheConfiguration) {
  struct Case {
    int config;  // -1 none, 0 navigation off, 1 on
    Options expected;
  };
  const Case cases[] = {{-1, kNoNavigation}, {0, kNoNavigation}, {1, kNavigation}};
  // Makes the facade now, so its construction calls are gone after ClearCalls() and the first
  // recorded call in each case is openURL.
  Browser();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.config);
    if (c.config < 0)
      WimoWORKS::AppConfig::settings.reset();
    else
      ApplyConfig(c.config == 1);
    InAppBrowserStandIn::ClearCalls();
    UrlOpener::Show(kPolicy);
    // Opened with the default options: navigation as configured, input off.
    EXPECT_EQ(InAppBrowserStandIn::Calls()[0].options, (Options{c.config == 1, false}));
    Step();
    // A copy, so its size can be compared with the live record after the late events below.
    auto calls = InAppBrowserStandIn::Calls();
    ASSERT_EQ(calls.back().method, "setDisplayOptions");
    EXPECT_EQ(calls.back().options, c.expected);
    EXPECT_EQ(InAppBrowserStandIn::PageOptions(), c.expected);
    // The error and loaded handlers are gone: a later network error changes nothing.
    InAppBrowserStandIn::RaiseFinishedLoadingWithError(kPolicy, "net::ERR_NAME_NOT_RESOLVED");
    InAppBrowserStandIn::RaiseFinishedLoading(kPolicy);
    Step();
    EXPECT_EQ(InAppBrowserStandIn::Calls().size(), calls.size());
    // Ends this case's page; while it is open the next Show() would open nothing.
    InAppBrowserStandIn::UserClosesBrowser();
    Step();
  }
}

TEST_F(UrlOpenerTest, APackagedPageLoadKeepsTheHandlersForTheRealPage) {
  // With automatic loading off, no load event arrives by itself and the test decides which page
  // reports first.
  InAppBrowserStandIn::SetAutoLoad(false);
  UrlOpener::Show(kPolicy);
  Step();
  InAppBrowserStandIn::RaiseFinishedLoading("file:///android_asset/Other.html");
  Step();
  EXPECT_EQ(CountCalls("setDisplayOptions"), 0);
  // The offline page can open only if the error handler outlived the packaged page's load. Had
  // that load counted as the real page, this error would change nothing.
  InAppBrowserStandIn::RaiseFinishedLoadingWithError(kPolicy, "net::ERR_CONNECTION_TIMED_OUT");
  Step();
  EXPECT_EQ(Opened().back(), kOfflinePolicy);
}

// The failure hits only the next call. The second Show() therefore works without any closing in
// between, provided the first one cleared the flag; both attempts appear in Opened().
TEST_F(UrlOpenerTest, AFailedOpenClearsTheBusyFlag) {
  InAppBrowserStandIn::FailNextCall("openURL", "java.lang.IllegalStateException");
  UrlOpener::Show(kPolicy);
  EXPECT_FALSE(UrlOpener::state);
  EXPECT_TRUE(logs().Contains("UrlOpener: could not open " + std::string(kPolicy)));
  UrlOpener::Show(kPolicy);
  EXPECT_TRUE(UrlOpener::state);
  EXPECT_EQ(InAppBrowserStandIn::PageUrl(), kPolicy);
  EXPECT_EQ(Opened().size(), 2u);
}

TEST_F(UrlOpenerTest, AFailedOfflinePageAfterANetworkErrorClearsTheBusyFlag) {
  InAppBrowserStandIn::SetLoadError(kPolicy, "net::ERR_NAME_NOT_RESOLVED");
  UrlOpener::Show(kPolicy);
  // Set after Show(), so the first page still opens and the failure hits the offline page, which
  // is opened when the load error is delivered in the next frame.
  InAppBrowserStandIn::FailNextCall("openURL", "java.lang.IllegalStateException");
  Step();
  EXPECT_FALSE(UrlOpener::state);
  EXPECT_FALSE(InAppBrowserStandIn::IsPageOpen());
}

TEST_F(UrlOpenerTest, ABusyFlagWithoutAnOpenBrowserIsClearedAndThePageOpens) {
  UrlOpener::Show(kPolicy);
  Step();
  // The library loses the page without reporting its closing.
  InAppBrowserStandIn::LosePage();
  // The flag is still set here because no closing was reported. Show() therefore has to find out
  // that no page is open before it treats the flag as busy.
  UrlOpener::Show("https://other.example");
  EXPECT_TRUE(UrlOpener::state);
  EXPECT_EQ(InAppBrowserStandIn::PageUrl(), "https://other.example");
  EXPECT_TRUE(logs().Contains("UrlOpener: no page is open; opening https://other.example"));
  // Subscribed once: one closing is reported once.
  InAppBrowserStandIn::UserClosesBrowser();
  Step();
  EXPECT_EQ(Browser().BrowserClosedEvent.Count(), 0u);
  EXPECT_FALSE(UrlOpener::state);
}

}  // namespace
}  // namespace browser_test

namespace browser_test {
namespace {

TEST_F(UrlOpenerTest, ThePackagedOfflinePageLoadsFromTheDemoResources) {
  InAppBrowserStandIn::SetAssetFolder(WIMO_DEMO_RESOURCES);
  std::vector<std::string> loaded, failed;
  Browser().BrowserFinishedLoadingEvent.Add([&](const std::string& u) { loaded.push_back(u); });
  Browser().BrowserFinishedLoadingWithErrorEvent.Add(
      [&](const std::string& u, const std::string& e) { failed.push_back(u + " " + e); });
  Application::SetInternetReachability(NetworkReachability::NotReachable);
  UrlOpener::Show(kPolicy);
  // Goes to the facade directly, since UrlOpener is busy with the offline page. Its file-not-found
  // error is not one of the four network errors, so no further page is opened and each list ends
  // up with one entry.
  Browser().OpenLocalFile("PrivacyPolicy/Missing.html");
  Step();
  EXPECT_EQ(loaded, std::vector<std::string>{kOfflinePolicy});
  EXPECT_EQ(failed,
            std::vector<std::string>{
                "file:///android_asset/PrivacyPolicy/Missing.html net::ERR_FILE_NOT_FOUND"});
}

}  // namespace
}  // namespace browser_test
