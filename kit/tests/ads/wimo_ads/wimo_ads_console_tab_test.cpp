// The adapter's console tab: found on the first look when a console exists,
// and added once its template has loaded.

#include <gtest/gtest.h>

#include "console_fixture.h"
#include "engine/java/java_bridge.h"
#include "engine/standins/wimo_ads/wimo_ads_library.h"
#include "kit/ads/networks/wimo_ads/wimo_ads.h"
#include "kit/ads/networks/wimo_ads/wimo_ads_wrapper.h"

namespace {

using WimoWORKS::AdService;
using WimoWORKS::Ads::WimoAds;
using WimoWORKS::Ads::WimoAdsWrapper;

// The facade, the adapter and the Java registry keep static state that outlives a test, so it is
// cleared both before and after each one. The library registers last in SetUp, after the registry
// has been emptied.
class WimoAdsConsoleTabTest : public console_test::ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    engine::JavaRegistry::Reset();
    WimoAds::Reset();
    WimoWORKS::Ads::RegisterWimoAdsTypes(engine::ComponentRegistry::Instance());
    engine::standins::WimoAdsLibrary::Register();
  }
  void TearDown() override {
    WimoAds::Reset();
    WimoAdsWrapper::Reset();
    engine::standins::WimoAdsLibrary::Unregister();
    engine::JavaRegistry::Reset();
    ConsoleTest::TearDown();
  }
};

// The console is opened first, so one lookup is enough: the count is 1 after five steps and the
// tab button exists.
TEST_F(WimoAdsConsoleTabTest, TheTabIsAddedToAnOpenConsole) {
  ASSERT_NE(Open(), nullptr);
  engine::SceneObject::Create("WimoWORKS")->AddComponent<WimoAds>();
  auto adapter = AdService::Create<WimoAdsWrapper>();
  adapter->Init();
  Step(5);
  EXPECT_EQ(adapter->console_tab_lookups, 1);
  EXPECT_NE(Frame()->GetButtonForTab(WimoAdsWrapper::CONSOLE_TAB_NAME), nullptr);
  // Two more seconds leave the count at 1, so a lookup that succeeded is not repeated.
  StepSeconds(2);
  EXPECT_EQ(adapter->console_tab_lookups, 1);
}

}  // namespace
