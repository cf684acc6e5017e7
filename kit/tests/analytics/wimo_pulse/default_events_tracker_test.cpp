// The lifecycle events the default-events tracker produces by itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/input/input.h"
#include "engine/testing/test_world.h"
#include "kit/analytics/wimo_pulse/default_events.h"
#include "kit/analytics/wimo_pulse/default_events_tracker.h"
#include "kit/analytics/wimo_pulse/wimo_pulse_config.h"
#include "kit/analytics/wimo_pulse/wimo_pulse_event.h"
#include "kit/analytics/wimo_pulse/wimo_pulse_wrapper.h"
#include "kit/foundation/saved_data/saved_data.h"

namespace {

using namespace WimoWORKS::WimoPulse;
using WimoWORKS::SavedData;

// Unlike a plain text record this keeps the listener itself, so a test can play the client and
// answer the event with a result of its choice.
struct Tracked {
  std::string name;
  std::string ep;
  bool mandatory = false;
  DefaultEvents::ResultListener listener;
};

std::vector<Tracked> tracked;

// Installed as the track function. It does not answer the listener, so an event stays unanswered
// until a test does so.
void Record(std::string_view name, const EventParameters* parameters, EventType,
            DefaultEvents::ResultListener listener, bool, bool mandatory) {
  WimoPulseEvent e;
  e.SetEventParameters(parameters);
  tracked.push_back({std::string(name),
                     e.eventParametersJson.IsNull() ? "null" : e.eventParametersJson.Value(),
                     mandatory, std::move(listener)});
}

std::vector<std::string> Names() {
  std::vector<std::string> out;
  for (const Tracked& t : tracked) out.push_back(t.name);
  return out;
}

// Rules for the two events the tracker reads, with their parameters.
std::string ConfigText(const std::string& sessionParams, const std::string& pingParams) {
  // Both arguments are inserted as ready JSON objects separated by commas; an empty string leaves
  // the rule in place with an empty parameter list.
  return R"({"country":"DE","trackingEndpoint":"http://127.0.0.1:1/track",)"
         R"("defaultEventsEnabled":true,"customEventsEnabled":true,"timestamp":1,)"
         R"("defaultEvents":[)"
         R"({"ev":"session_start","en":true,"mts":-1,"mp":-1,"p":1,"pr":[)" +
         sessionParams + R"(]},{"ev":"ping","en":true,"mts":-1,"mp":-1,"p":1,"pr":[)" +
         pingParams + "]}]}";
}

class DefaultEventsTrackerTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Begin();
  }
  void TearDown() override {
    tracked.clear();
    WimoPulseWrapper::Reset();
    EngineTest::TearDown();
  }
  // Statics back to the start state (the world's restart resets them too).
  void Begin() {
    tracked.clear();
    WimoPulseWrapper::Reset();
    DefaultEvents::SetTrackFunction(&Record);
    SavedData::Init(true);
  }
  // Sets the configuration and the initialized flag by hand, so the tracker finds a ready client
  // without a real start-up. A text that does not parse returns early and leaves the flag unset.
  void UseConfig(const std::string& text) {
    std::string error;
    WimoPulseWrapper::config = WimoPulseConfig::Parse(text, &error);
    ASSERT_TRUE(WimoPulseWrapper::config) << error;
    WimoPulseWrapper::initialized = true;
  }
};

TEST_F(DefaultEventsTrackerTest, FirstOpenIsResentAtEveryStartUntilAccepted) {
  // Must be set before the tracker's Init, since this is what marks the first open for sending.
  SavedData::first_run = true;
  DefaultEventsTracker::Init();
  Step();
  ASSERT_EQ(Names(), (std::vector<std::string>{"first_open", "app_open"}));
  EXPECT_TRUE(tracked[0].mandatory);
  EXPECT_EQ(DefaultEventsTracker::FirstOpenEventStatus(), FirstOpenEventStatusEnum::MarkedToSend);
  // A failed send keeps the mark, so the event remains due at the next start.
  tracked[0].listener(SendResult::FailedServerError);
  EXPECT_EQ(DefaultEventsTracker::FirstOpenEventStatus(), FirstOpenEventStatusEnum::MarkedToSend);

  // A later start, not a first run: still marked, so tracked again.
  const struct {
    SendResult result;
    FirstOpenEventStatusEnum after;
  } results[] = {{SendResult::SuccessTrimmed, FirstOpenEventStatusEnum::MarkedToSend},
                 {SendResult::Success, FirstOpenEventStatusEnum::EventSent}};
  // The order of the rows matters: a trimmed success is not accepted as final and leaves the event
  // due for the second round, while Success ends the resending.
  for (const auto& r : results) {
    // With first_run off, the stored mark is the one reason left to track the event again.
    SavedData::first_run = false;
    tracked.clear();
    DefaultEventsTracker::TryTrackFirstOpen();
    ASSERT_EQ(Names(), std::vector<std::string>{"first_open"});
    tracked[0].listener(r.result);
    EXPECT_EQ(DefaultEventsTracker::FirstOpenEventStatus(), r.after);
  }
  tracked.clear();
  DefaultEventsTracker::TryTrackFirstOpen();
  EXPECT_TRUE(tracked.empty());
}

TEST_F(DefaultEventsTrackerTest, SessionStartWaitsForPressesAndTimeThenFiresOnce) {
  UseConfig(ConfigText(R"({"k":"minClicks","v":"5"},{"k":"minSessionLength","v":"30"})", ""));
  DefaultEventsTracker* tracker = DefaultEventsTracker::Init();
  Step();
  // Six presses exceed minClicks, so from here on time alone holds the event back. Press and
  // release get a frame each, so that every press is seen as a new one.
  for (int i = 0; i < 6; ++i) {
    engine::Input::FeedMouseButton(0, true, {10, 10});
    Step();
    engine::Input::FeedMouseButton(0, false, {10, 10});
    Step();
  }
  EXPECT_EQ(tracker->ClickCount(), 6);
  auto count = [] {
    int n = 0;
    for (const Tracked& t : tracked) n += t.name == "session_start";
    return n;
  };
  EXPECT_EQ(count(), 0);
  // Time reaches 30 s in the same frame step as the threshold check.
  while (DefaultEventsTracker::GameplayTimer() + engine::testing::TestWorld::kDt < 30.0) Step();
  EXPECT_EQ(count(), 0);
  Step();
  EXPECT_EQ(count(), 1);
  EXPECT_TRUE(tracker->SessionStartTracked());
  // Both conditions still hold during these seconds, so a second event would appear here if the
  // tracker did not remember the first.
  StepSeconds(5);
  EXPECT_EQ(count(), 1);
}

TEST_F(DefaultEventsTrackerTest, SessionRuleWithoutParametersUsesThreePressesAndFiveSeconds) {
  UseConfig(ConfigText("", ""));
  DefaultEventsTracker::Init();
  for (int i = 0; i < 3; ++i) {
    engine::Input::FeedMouseButton(0, true, {1, 1});
    Step();
    engine::Input::FeedMouseButton(0, false, {1, 1});
    Step();
  }
  // The presses above used six frames already, which together with 4.5 s still stays under five
  // seconds; one more second passes the limit.
  StepSeconds(4.5f);
  auto names = Names();
  EXPECT_EQ(std::count(names.begin(), names.end(), "session_start"), 0);
  StepSeconds(1);
  names = Names();
  EXPECT_EQ(std::count(names.begin(), names.end(), "session_start"), 1);
}

TEST_F(DefaultEventsTrackerTest, PingRangeTakesTheFirstApplyingEntry) {
  // A key A-B with value V applies when total - V lies strictly between A and B. The first three
  // entries must be skipped as unreadable: if -10-50 were taken as a range from -10, a total of 30
  // would give 30 - 5 = 25 and return 5 instead of 20.
  EventConfig rule;
  rule.pr = std::vector<KeyValue>{{"-10-50", "5"}, {"x-100", "7"}, {"0-600", "x"},
                                  {"0-100", "20"}, {"0-600", "60"}, {"600-1200", "120"}};
  const std::pair<double, int32_t> cases[] = {
      {10, -1},     // every entry: total - V is not above A
      {30, 20},     // 30 - 20 = 10 in (0, 100)
      {119, 20},    // 99 in (0, 100)
      {120, 60},    // 100 not below 100: the next entry
      {659, 60},    // 599
      {660, -1},    // 600: not below 600, and 540 not above 600
      {721, 120},   // 601 in (600, 1200)
  };
  for (const auto& [total, v] : cases)
    EXPECT_EQ(DefaultEventsTracker::GetPingRange(rule, total), v) << total;
  // A rule without a parameter list gives the same -1 as a total that fits no entry.
  EventConfig none;
  EXPECT_EQ(DefaultEventsTracker::GetPingRange(none, 100), -1);
}

TEST_F(DefaultEventsTrackerTest, PingsFollowTotalPlayTimeAcrossRestarts) {
  UseConfig(ConfigText("", R"({"k":"0-600","v":"60"})"));
  DefaultEventsTracker::Init();
  std::vector<double> pings;
  // Sets the total play time directly in half-second steps and runs one frame for each. Clearing
  // the records before the frame ties a ping to the exact time t.
  auto playTo = [&](double from, double to) {
    for (double t = from; t <= to; t += 0.5) {
      SavedData::total_play_time = t;
      tracked.clear();
      Step();
      for (const Tracked& e : tracked)
        if (e.name == "ping") pings.push_back(t);
    }
  };
  // The first frame past 60 s whose whole seconds are a multiple of 60, then
  // the next one more than 60 s later.
  playTo(0, 200);
  // At 60 the difference 60 - 60 is not above 0, so 60.5 is first. At 120.5 just 60 s have passed
  // since then, which is not more than 60, and from 121 on the whole seconds are no multiple of 60
  // until 180.
  EXPECT_EQ(pings, (std::vector<double>{60.5, 180}));
  EXPECT_EQ(SavedData::GetDouble(DefaultEventsTracker::SAVED_DATA_PING_KEY), 180);
  ASSERT_TRUE(SavedData::Save());
  // The save must be finished before the restart, which has to find the last ping time of 180 in
  // storage.
  ASSERT_TRUE(SavedData::WaitForPendingSaves());

  tw().Restart();
  Begin();
  UseConfig(ConfigText("", R"({"k":"0-600","v":"60"})"));
  DefaultEventsTracker::Init();
  pings.clear();
  // Starts before the last ping, yet 180 is not repeated. At 240 exactly 60 s have passed, so the
  // ping comes at 240.5; 300 is again too early, with 59.5 s.
  playTo(175, 300);
  EXPECT_EQ(pings, (std::vector<double>{240.5}));
}

TEST_F(DefaultEventsTrackerTest, PauseTracksGameplayTimeInWholeSeconds) {
  SavedData::total_play_time = 90.7;
  DefaultEventsTracker::Init();
  StepSeconds(3.5f);
  // Removes the events of the start, leaving those caused by the pause.
  tracked.clear();
  engine::Application::SetPaused(true);
  Step();
  // Resuming must add no event of its own, so one gameplay_time is expected for the whole pair.
  engine::Application::SetPaused(false);
  Step();
  ASSERT_EQ(Names(), std::vector<std::string>{"gameplay_time"});
  // Both times are cut, not rounded: 90.7 gives 90 and 3.5 gives 3. The total stays at its set
  // value because these frames do not advance it.
  EXPECT_EQ(tracked[0].ep, R"({"t":"90","c":"3"})");
}

}  // namespace
