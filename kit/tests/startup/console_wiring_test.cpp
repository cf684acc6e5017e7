// The line of a completed ad reaches the console's last-ad writer through
// the services the kit start-up installs.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kit/ads/ad_service.h"
#include "kit/console/debug_console.h"
#include "kit/foundation/kit_services.h"
#include "kit/foundation/saved_data/firebase_event_sink.h"
#include "kit/startup/kit_startup.h"
#include "kit/tests/support/kit_ads_fixture.h"

namespace {

using namespace WimoWORKS;

// Puts the installed kit services on top of the ads fixture, then empties the static slots again
// so that they don't carry over into a later test.
class ConsoleWiringTest : public WimoWORKS::testing::KitAdsTest {
 protected:
  void SetUp() override {
    KitAdsTest::SetUp();
    DebugConsole::Reset();
    // Runs after the console reset, which could otherwise undo what the installation sets there.
    KitStartup::InstallServices();
  }
  void TearDown() override {
    KitServices::Clear();
    DebugConsole::Reset();
    FirebaseEventSink::Set(nullptr);
    KitAdsTest::TearDown();
  }
};

class ClosingAdService : public AdService {};

TEST_F(ConsoleWiringTest, ACompletedAdWritesTheLastAdLineOfTheConsole) {
  engine::SceneObject::Create("Console")->AddComponent<DebugConsole>();
  std::string line;
  // The lambda refers to the local `line`, so it must not run once this body has returned.
  DebugConsole::lastAdInfoWriter = [&line](const std::string& text) { line = text; };
  auto service = AdService::Create<ClosingAdService>();
  service->title = "Net";
  // AdCompleted is called without a show, so the ad it reports is put in place by hand.
  service->ad_showing = std::make_shared<AdData>(AdService::SERVICE_TEST_ADS, "k", "", "video",
                                                 std::weak_ptr<AdLocation>());
  service->AdCompleted(true);
  EXPECT_EQ(line, "Last completed ad info:\nAd network: Net\nAd type: video\nReward given: True\n");
}

}  // namespace
