#pragma once
// A world with the in-app browser library's stand-in registered before the
// browser facade is first used.

#include <gtest/gtest.h>

#include "engine/java/java_bridge.h"
#include "engine/standins/in_app_browser/in_app_browser_stand_in.h"
#include "engine/testing/test_world.h"
#include "kit/foundation/app_config/app_config.h"
#include "kit/foundation/browser/url_opener.h"
#include "kit/foundation/browser/wimo_in_app_browser.h"

namespace browser_test {

using engine::standins::InAppBrowserStandIn;
using WimoWORKS::IABrowser::DisplayOptions;
using WimoWORKS::IABrowser::WimoInAppBrowser;

class BrowserTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    engine::testing::EngineTest::SetUp();
    engine::JavaRegistry::Reset();
    InAppBrowserStandIn::Register();  // the old facade's listener is let go
    WimoInAppBrowser::Reset();
    WimoWORKS::UrlOpener::Reset();
  }
  void TearDown() override {
    WimoWORKS::AppConfig::settings.reset();
    engine::testing::EngineTest::TearDown();
  }
  // The facade, made on first use.
  static WimoInAppBrowser& Browser() { return WimoInAppBrowser::instance(); }
  static void ApplyConfig(bool allow_webview_navigation) {
    WimoWORKS::AppConfig::settings = WimoWORKS::AppConfigSettings{};
    WimoWORKS::AppConfig::settings->allow_webview_navigation = allow_webview_navigation;
  }
  // The stand-in's calls after the construction's two.
  static std::vector<std::string> CallsAfterConstruction() {
    auto lines = InAppBrowserStandIn::CallLines();
    if (lines.size() >= 2) lines.erase(lines.begin(), lines.begin() + 2);
    return lines;
  }
};

}  // namespace browser_test
