/*
 * Checks the SDK debug log: the stored test-mode switches, the queue of log lines and the list of
 * registered services. Log calls put lines at the front of a bounded queue and a reader takes them
 * from the back, so the oldest line leaves first. The queue and the service list are static
 * members of SDKDebug, and the switches live in the saved data, which the fixture initialises
 * before a test touches them.
 */
#include "kit/foundation/diagnostics/sdk_debug.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/test_world.h"
#include "kit/foundation/diagnostics/sdk_log_queue.h"
#include "kit/foundation/saved_data/saved_data.h"

namespace {

using WimoWORKS::FormattedString;
using WimoWORKS::SavedData;
using WimoWORKS::SDKDebug;
using Service = WimoWORKS::SDKDebug::ServiceName;

class SDKDebugTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SavedData::Init();
  }
};

TEST_F(SDKDebugTest, TestModeIsOnOnlyForAStoredOne) {
  struct Case {
    const char* stored;  // null: no key
    bool expected;
  };
  // The missing key has to be the first case: the later ones write to the same key, and nothing
  // removes it again.
  const Case cases[] = {{nullptr, false}, {"0", false},   {"2", false},
                        {"-1", false},    {"one", false}, {"1", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(missing)");
    if (c.stored) SavedData::SetString("SDKDebugging_WimoAds_enabled", c.stored);
    EXPECT_EQ(SDKDebug::IsServiceInTestMode(Service::WimoAds), c.expected);
    // Each service has its own switch.
    EXPECT_FALSE(SDKDebug::IsServiceInTestMode(Service::DeepLinking));
  }
  // A switch written as an integer counts as well as one written as the text "1".
  SavedData::SetInt("SDKDebugging_DeepLinking_enabled", 1);
  EXPECT_TRUE(SDKDebug::IsServiceInTestMode(Service::DeepLinking));
  // Values without a name have no switch.
  EXPECT_EQ(SDKDebug::TestModeKey(static_cast<Service>(8)), "");
  EXPECT_FALSE(SDKDebug::IsServiceInTestMode(static_cast<Service>(8)));
}

TEST_F(SDKDebugTest, LinesQueueNewestFirstWithTheirLocalTime) {
  engine::Time::SetTimeZoneOffsetMinutes(120);
  SDKDebug::Log(Service::WimoTools, "first");
  // Three frames move the clock by 50 ms. The first line must keep the time of its own Log call,
  // so below it lies 50 ms behind the current time.
  Step(3);
  SDKDebug::LogFormattedString(Service::DeepLinking, FormattedString("{0} of {1}", {"2", "3"}));
  ASSERT_EQ(SDKDebug::logQueue.size(), 2u);
  EXPECT_EQ(SDKDebug::logQueue.Front().Message(), "2 of 3");
  EXPECT_EQ(SDKDebug::logQueue.Front().service_name, Service::DeepLinking);
  EXPECT_EQ(SDKDebug::logQueue.Back().Message(), "first");
  EXPECT_EQ(SDKDebug::logQueue.Back().date,
            engine::Time::LocalNow() - std::chrono::milliseconds(50));
  // 2026-01-01 00:00 UTC at +02:00.
  EXPECT_EQ(SDKDebug::logQueue.Back().DateText(), "2026-01-01 02:00:00.000");
  // The view takes the oldest first.
  SDKDebug::logQueue.PopBack();
  EXPECT_EQ(SDKDebug::logQueue.Back().Message(), "2 of 3");
}

TEST_F(SDKDebugTest, QueueKeepsOnlyTheNewestLinesWhenNothingDrainsIt) {
  const size_t extra = 25;
  SDKDebug::logQueue.Clear();
  // The dropped count is compared as a difference, so the test does not depend on what it was
  // before.
  const size_t dropped_before = SDKDebug::logQueue.dropped();
  for (size_t i = 0; i < WimoWORKS::SDKLogQueue::kCapacity + extra; ++i)
    SDKDebug::Log(Service::StatsTracker, std::to_string(i));
  // With 25 lines too many, "0" to "24" fall off the back. The oldest line left is "25" and the
  // newest is the capacity plus 24.
  EXPECT_EQ(SDKDebug::logQueue.size(), WimoWORKS::SDKLogQueue::kCapacity);
  EXPECT_EQ(SDKDebug::logQueue.dropped() - dropped_before, extra);
  EXPECT_EQ(SDKDebug::logQueue.Back().Message(), std::to_string(extra));
  EXPECT_EQ(SDKDebug::logQueue.Front().Message(),
            std::to_string(WimoWORKS::SDKLogQueue::kCapacity + extra - 1));
}

// Duplicates are not filtered: the second registration both extends the list and raises the event
// again.
TEST_F(SDKDebugTest, RegisteringTwiceListsTheServiceTwiceAndTellsTheConsole) {
  std::vector<Service> told;
  logs().Clear();
  engine::Subscription registered =
      SDKDebug::serviceRegistered.Subscribe([&](Service s) { told.push_back(s); });
  SDKDebug::InitDebugService(Service::Kidoz);
  SDKDebug::InitDebugService(Service::Kidoz);
  EXPECT_EQ(SDKDebug::activated_debug_services, (std::vector{Service::Kidoz, Service::Kidoz}));
  EXPECT_EQ(told, (std::vector{Service::Kidoz, Service::Kidoz}));
  // Nothing reaches the platform log.
  EXPECT_TRUE(logs().entries().empty());
}

}  // namespace
