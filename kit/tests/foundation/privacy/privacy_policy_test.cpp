// The privacy policy: its link by configuration and account, the custom
// handler, and the title screen's path into the in-app browser.

#include "engine/core/application.h"
#include "engine/java/java_bridge.h"
#include "engine/standins/in_app_browser/in_app_browser_stand_in.h"
#include "engine/testing/test_world.h"
#include "kit/foundation/app_config/app_config.h"
#include "kit/foundation/browser/url_opener.h"
#include "kit/foundation/privacy/att_request.h"
#include "kit/foundation/privacy/consent_package.h"
#include "kit/foundation/privacy/privacy_policy_controller.h"

namespace {

using engine::standins::InAppBrowserStandIn;
using WimoWORKS::AppConfig;
using WimoWORKS::AppConfigSettings;
using WimoWORKS::PrivacyPolicyController;

class PrivacyPolicyTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    engine::testing::EngineTest::SetUp();
    InAppBrowserStandIn::Register();
  }
};

TEST_F(PrivacyPolicyTest, TheLinkComesFromTheConfigurationElseFromTheAccount) {
  struct Case {
    bool config;
    const char* link;
    int account;
    std::string expected;
  };
  // An empty configured link counts as none and falls back to the account, as the Harbolt row
  // shows. The unknown account 7 gets the WimoWORKS policy, and a configured link wins over the
  // account.
  const Case cases[] = {
      {false, "", AppConfig::ACCOUNT_WIMOWORKS, PrivacyPolicyController::PRIVACY_POLICY_WIMOWORKS},
      {false, "", AppConfig::ACCOUNT_DAPPLE_WICK,
       PrivacyPolicyController::PRIVACY_POLICY_DAPPLE_WICK},
      {false, "", AppConfig::ACCOUNT_HARBOLT, PrivacyPolicyController::PRIVACY_POLICY_HARBOLT},
      {false, "", AppConfig::ACCOUNT_VELMORA, PrivacyPolicyController::PRIVACY_POLICY_VELMORA},
      {false, "", 7, PrivacyPolicyController::PRIVACY_POLICY_WIMOWORKS},
      {true, "", AppConfig::ACCOUNT_HARBOLT, PrivacyPolicyController::PRIVACY_POLICY_HARBOLT},
      {true, "https://policy.example/kids", AppConfig::ACCOUNT_VELMORA,
       "https://policy.example/kids"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected + " account " + std::to_string(c.account));
    // Cleared for each row, so a link set by an earlier row can't decide a later one. Rows with
    // config false run without settings at all.
    AppConfig::settings.reset();
    if (c.config) {
      AppConfig::settings = AppConfigSettings{};
      AppConfig::settings->privacy_policy_link = c.link;
    }
    AppConfig::SetAccount(c.account);
    EXPECT_EQ(PrivacyPolicyController::GetPrivacyPolicyURL(), c.expected);
  }
  // The rows above compare the constants with themselves, so these two checks pin part of their
  // actual text.
  EXPECT_NE(std::string(PrivacyPolicyController::PRIVACY_POLICY_WIMOWORKS)
                .find("/privacy_policy/embedded"),
            std::string::npos);
  EXPECT_NE(std::string(PrivacyPolicyController::PRIVACY_POLICY_VELMORA).find("/privacy.html"),
            std::string::npos);
}

// The title screen's privacy button calls PrivacyPolicyController::Show.
TEST_F(PrivacyPolicyTest, ThePrivacyButtonPathOpensThePolicyInTheBrowser) {
  // With a link configured, the account plays no part in this test.
  AppConfig::settings = AppConfigSettings{};
  AppConfig::settings->privacy_policy_link = "https://policy.example/kids";
  PrivacyPolicyController::Show();
  EXPECT_TRUE(InAppBrowserStandIn::IsPageOpen());
  EXPECT_EQ(InAppBrowserStandIn::PageUrl(), "https://policy.example/kids");
  // The page is open at once, but its load finishes in this step.
  Step();
  // Loaded: navigation off as configured, and a second press opens nothing more.
  EXPECT_EQ(InAppBrowserStandIn::PageOptions(), (InAppBrowserStandIn::Options{false, false}));
  PrivacyPolicyController::Show();
  // The user closes the page, and after one more step the opener holds no state, so the next Show
  // can open a page again.
  InAppBrowserStandIn::UserClosesBrowser();
  Step();
  EXPECT_FALSE(WimoWORKS::UrlOpener::state);

  // Without network the packaged page opens, pointing at the policy.
  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  // The same call now takes the offline route. The policy link travels as a query value, so ":"
  // and "/" are written as %3A and %2F.
  PrivacyPolicyController::Show();
  EXPECT_EQ(InAppBrowserStandIn::PageUrl(),
            "file:///android_asset/PrivacyPolicy/PrivacyPolicyNoWifi.html?redirectUrl="
            "https%3A%2F%2Fpolicy.example%2Fkids");
  // Show ran three times but only two calls opened a page: the first one online and the one
  // offline. The press while the page was still open added none.
  auto lines = InAppBrowserStandIn::CallLines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.rfind("openURL(", 0) == 0; }),
            2);
}

TEST_F(PrivacyPolicyTest, ACustomHandlerShowsThePolicyInstead) {
  struct Handler : WimoWORKS::ICustomPrivacyHandler {
    int shown = 0;
    void Show() override { ++shown; }
  };
  // Shared ownership lets the test keep its own pointer and read the count after handing the
  // handler over.
  auto handler = std::make_shared<Handler>();
  PrivacyPolicyController::SetCustomPrivacyPolicyHandler(handler);
  PrivacyPolicyController::Show();
  EXPECT_EQ(handler->shown, 1);
  // With a handler set the browser isn't touched at all, not even to prepare a page.
  EXPECT_TRUE(InAppBrowserStandIn::Calls().empty());
}

TEST_F(PrivacyPolicyTest, ConsentPackageAndTrackingRequestDoNothingWithoutAnImplementation) {
  using WimoWORKS::ATTRequest;
  using WimoWORKS::ConsentPackage;
  EXPECT_FALSE(ConsentPackage::CanShowSettingsPopup());
  // Handle 0 means that nothing was subscribed, as there is no implementation whose event could be
  // used.
  EXPECT_EQ(ConsentPackage::AddOnCanShowSettingsValueChanged([](bool) {}), 0u);
  // Must simply return when no implementation is set.
  ConsentPackage::ShowConsentPopup();

  // The smallest implementation that can be observed: it owns the event that the package's add and
  // remove calls work on, and counts the consent popups.
  struct Impl : WimoWORKS::IConsentPackageImplementation {
    engine::Event<bool> changed;
    int consent = 0;
    bool CanShowSettingsPopup() const override { return true; }
    engine::Event<bool>& OnCanShowSettingsValueChanged() override { return changed; }
    void ShowConsentPopup() override { ++consent; }
    void ShowSettingsPopup() override {}
  };
  auto impl = std::make_shared<Impl>();
  ConsentPackage::SetConsentPackageImplementation(impl);
  EXPECT_TRUE(ConsentPackage::CanShowSettingsPopup());
  bool heard = false;
  auto h = ConsentPackage::AddOnCanShowSettingsValueChanged([&](bool v) { heard = v; });
  // Raised on the implementation's own event, which proves that the listener was passed through to
  // it.
  impl->changed.Invoke(true);
  EXPECT_TRUE(heard);
  ConsentPackage::RemoveOnCanShowSettingsValueChanged(h);
  // The handle returned by the add call must remove exactly that listener, leaving none.
  EXPECT_EQ(impl->changed.Count(), 0u);
  ConsentPackage::ShowConsentPopup();
  EXPECT_EQ(impl->consent, 1);

  // Without an implementation the two callbacks are never run, so the count stays 0. Both response
  // flags are still set after one step, so code that waits on the flags can go on, but code that
  // waits for a callback would not.
  int called = 0;
  ATTRequest::Request([&](const std::string&) { ++called; });
  ATTRequest::GetStatus([&](const std::string&) { ++called; });
  Step();
  EXPECT_TRUE(ATTRequest::att_request_response);
  EXPECT_TRUE(ATTRequest::att_status_response);
  EXPECT_EQ(called, 0);
}

}  // namespace
