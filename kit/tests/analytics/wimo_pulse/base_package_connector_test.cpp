// The analytics package's connector and frame-rate listener.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/test_world.h"
#include "kit/analytics/fps_tracker_controller.h"
#include "kit/analytics/wimo_pulse/base_package_connector.h"
#include "kit/analytics/wimo_pulse/default_events.h"
#include "kit/analytics/wimo_pulse/wimo_pulse_config.h"
#include "kit/analytics/wimo_pulse/wimo_pulse_event.h"
#include "kit/analytics/wimo_pulse/wimo_pulse_wrapper.h"
#include "kit/foundation/tools/wimo_pulse_listener.h"

namespace {

using namespace WimoWORKS::WimoPulse;
using WimoWORKS::FPSTrackerController;
using WimoWORKS::WimoPulseListener;

// Holds one text per tracked event, in call order. It sits at namespace scope because Record is a
// plain function without access to the fixture, so SetUp has to empty it before a test counts on
// its contents.
std::vector<std::string> tracked;  // "name ep"
DefaultEvents::ResultListener lastListener;

// Installed as the track function, so an event ends here as text instead of being sent. The
// parameters pass through a real WimoPulseEvent, which makes the comparison cover the JSON layout
// as well as the values, and nothing keeps the parameters pointer after the call.
void Record(std::string_view name, const EventParameters* parameters, EventType,
            DefaultEvents::ResultListener listener, bool, bool) {
  WimoPulseEvent e;
  e.SetEventParameters(parameters);
  tracked.push_back(std::string(name) + " " +
                    (e.eventParametersJson.IsNull() ? "null" : e.eventParametersJson.Value()));
  lastListener = std::move(listener);
}

class BasePackageConnectorTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    WimoPulseWrapper::Reset();
    tracked.clear();
    DefaultEvents::SetTrackFunction(&Record);
  }
  void TearDown() override {
    tracked.clear();
    // The stored listener may wrap a lambda that refers to a test's local variables, which are
    // gone once the test body returns, so it is dropped here.
    lastListener = {};
    WimoPulseWrapper::Reset();
    EngineTest::TearDown();
  }
  // Builds a configuration with one fps rule whose tracked_on text is the argument. It leaves the
  // initialized flag alone: callers set the flag or raise OnInitialized themselves afterwards.
  void UseFpsRule(const std::string& trackedOn) {
    std::string text =
        R"({"country":"DE","trackingEndpoint":"http://127.0.0.1:1/t","defaultEventsEnabled":true,)"
        R"("timestamp":1,"defaultEvents":[{"ev":"fps","en":true,"mts":-1,"mp":-1,"p":1,)"
        R"("pr":[{"k":"tracked_on","v":")" + trackedOn + R"("}]}]})";
    std::string error;
    WimoPulseWrapper::config = WimoPulseConfig::Parse(text, &error);
    ASSERT_TRUE(WimoPulseWrapper::config) << error;
  }
};

TEST_F(BasePackageConnectorTest, ListenerOperationsBecomeBuiltInEvents) {
  BasePackageConnector* first = BasePackageConnector::Init();
  // A second Init does not reuse the first connector; it creates another one and takes over the
  // listener slot. FPSTrackerListener, tested below, keeps the first instead.
  BasePackageConnector* second = BasePackageConnector::Init();
  EXPECT_NE(first, second);
  EXPECT_EQ(WimoPulseListener::wimoPulseListener, second);

  WimoWORKS::AppConfigAd ad;
  ad.campaign_id = 5;
  WimoPulseListener::TrackConfigLoaded("cached", 12);
  WimoPulseListener::TrackFPS(60, 59, 58);
  WimoPulseListener::TrackLocationFPS("Map", 60);
  WimoPulseListener::TrackPageView("Map", 3);
  WimoPulseListener::TrackAdLoaded(100, false, "none", 2, "own", "banner");
  // The absent second argument leaves no key behind: the expected ad_finished JSON goes straight
  // from n to f.
  WimoPulseListener::TrackAdFinished(std::string("own"), std::nullopt, std::string("banner"),
                                     std::string("start"));
  WimoPulseListener::TrackAdMisconfiguration("start", {ad});
  EXPECT_EQ(tracked,
            (std::vector<std::string>{
                R"(app_config {"u":"cached","t":"12"})",
                R"(fps {"t":"60","sf":"59","mf":"58"})",
                R"(fps_location {"n":"Map","f":"60"})",
                R"(page_view {"l":"Map","t":"3"})",
                R"(ad_load {"t":"100","s":"0","e":"none","a":"2","n":"own","f":"banner"})",
                R"(ad_finished {"n":"own","f":"banner","l":"start"})",
                R"(ad_misconfiguration {"l":"start","ta":"1","acd":"5;"})",
            }));

  std::vector<int> results;
  WimoPulseListener::TrackCustomEvent("tap", "c", "a", "l", std::nullopt,
                                      [&](int r) { results.push_back(r); });
  ASSERT_TRUE(lastListener);
  // The caller's listener takes an int, so the connector has to convert the enum;
  // FailedEventPercentage arrives as 6.
  lastListener(SendResult::FailedEventPercentage);
  EXPECT_EQ(results, std::vector<int>{6});
  // Even with an empty caller listener the client receives a callable one, so the wrapper itself
  // must check before it forwards the result.
  WimoPulseListener::TrackCustomEvent("tap", "c", "a", "l", std::nullopt, {});
  ASSERT_TRUE(lastListener);
  lastListener(SendResult::Success);  // no caller listener: nothing to call
}

TEST_F(BasePackageConnectorTest, FrameRateIsReportedAtTheConfiguredSecondsOnePerMinute) {
  struct Case {
    const char* trackedOn;
    std::vector<int> reportedAt;
  };
  // In the second case the unreadable x does not spoil the list. Nothing is reported at 60 because
  // 120 stands first; 120 is reported on time, and the 60 behind it is overdue by then and goes
  // out at the next minute, 180. An empty list reports nothing.
  const Case cases[] = {{"60;300;900", {60, 300, 900}}, {"120;x;60", {120, 180}}, {"", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trackedOn);
    UseFpsRule(c.trackedOn);
    WimoPulseWrapper::initialized = true;
    FPSTrackerListener listener;
    tracked.clear();
    std::vector<int> at;
    // Twenty minutes reach 1200 s, beyond the largest threshold of 900, so a surplus report after
    // the last entry would show up.
    for (int minute = 1; minute <= 20; ++minute) {
      if (!listener.CanSendEvent()) continue;
      // Growth of the record list is the sign that Track reported in this minute.
      size_t before = tracked.size();
      listener.Track(minute * 60, 60, 60);
      if (tracked.size() > before) at.push_back(minute * 60);
    }
    EXPECT_EQ(at, c.reportedAt);
  }
}

TEST_F(BasePackageConnectorTest, ListenerWaitsForTheClientAndTheControllerKeepsTheFirst) {
  FPSTrackerListener* first = FPSTrackerListener::Init();
  FPSTrackerListener* second = FPSTrackerListener::Init();
  // The controller holds on to the first listener, although the second Init still hands out a
  // separate object.
  EXPECT_EQ(FPSTrackerController::fpsTracker, first);
  EXPECT_NE(first, second);
  EXPECT_FALSE(first->CanSendEvent());  // no configuration yet
  UseFpsRule("60");
  // The configuration must be in place before this signal, because the listener reads its list of
  // seconds from it when the signal arrives.
  WimoPulseWrapper::OnInitialized.Invoke();
  EXPECT_EQ(first->TrackedOn(), std::optional<std::vector<int>>(std::vector<int>{60}));

}

}  // namespace
