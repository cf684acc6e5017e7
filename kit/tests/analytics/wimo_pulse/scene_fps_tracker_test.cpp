// The per-location frame-rate measurement: delayed start, one report per
// installation and location, the console's on-screen result.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component_registry.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/testing/test_world.h"
#include "engine/ui/text.h"
#include "kit/analytics/wimo_pulse/scene_fps_tracker.h"
#include "kit/console/debug_console.h"
#include "kit/foundation/saved_data/saved_data.h"
#include "kit/foundation/tools/wimo_pulse_listener.h"
#include "kit/startup/kit_types.h"
#include "kit/tests/support/recording_wimo_pulse_listener.h"

namespace {

using WimoWORKS::DebugConsole;
using WimoWORKS::SavedData;
using WimoWORKS::SceneFPSTracker;
using WimoWORKS::WimoPulseListener;

class SceneFPSTrackerTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The component registry is shared by the whole process, so the static initializer registers
    // the kit types once, however many tests run.
    static const bool registered = [] {
      WimoWORKS::RegisterKitTypes(engine::ComponentRegistry::Instance());
      return true;
    }();
    (void)registered;
    SavedData::Init(true);
    // The listener is a member of the fixture and is handed over by address, so TearDown has to
    // detach it before the fixture is destroyed.
    WimoPulseListener::SetListener(&listener);
  }
  void TearDown() override {
    WimoPulseListener::Reset();
    DebugConsole::console_open = false;
    EngineTest::TearDown();
  }
  // Automatic start is off by default, so a test decides when measuring begins. The flag is set
  // before a frame has run on the new component.
  SceneFPSTracker* Make(bool autoStart = false) {
    auto* t = engine::SceneObject::Create("fps")->AddComponent<SceneFPSTracker>();
    t->autoStart = autoStart;
    return t;
  }
  // Must be declared before the listener, whose initializer copies this pointer; members are
  // initialized in declaration order.
  std::shared_ptr<WimoWORKS::testing::CallLog> calls = std::make_shared<WimoWORKS::testing::CallLog>();
  WimoWORKS::testing::RecordingWimoPulseListener listener{calls};
};

TEST_F(SceneFPSTrackerTest, MeasuresTenSecondsAfterTheDelayAndReportsALocationOnce) {
  SceneFPSTracker* t = Make();
  std::vector<int> averages;
  auto sub = t->FpsTracked.Subscribe([&](int fps) { averages.push_back(fps); });
  t->StartMeasuring(2, "Map2");
  EXPECT_EQ(t->GetFormattedSaveKey(), "tracked FPS_Map2");
  // The two waits enclose the 2 s delay: at 1.9 s measuring has not begun, at 2.1 s it has.
  StepSeconds(1.9f);
  EXPECT_FALSE(t->MeasuringInProgress());
  StepSeconds(0.2f);
  EXPECT_TRUE(t->MeasuringInProgress());
  EXPECT_TRUE(logs().Contains("Started measuring FPS for 'Map2'"));
  StepSeconds(10.1f);
  EXPECT_FALSE(t->MeasuringInProgress());
  EXPECT_EQ(averages, std::vector<int>{60});
  EXPECT_EQ(*calls, std::vector<std::string>{"TrackLocationFPS Map2|60"});
  // This stored flag is what blocks a second report for the same location.
  EXPECT_EQ(SavedData::GetInt("tracked FPS_Map2"), 1);
  EXPECT_TRUE(logs().Contains("FPS tracked successfully for 'Map2'"));

  // Without a name the tracker keeps Map2 from the call before. The 12 s cover the delay of 0.5 s
  // and a full measurement of ten, so a repeated report would have had time to arrive.
  t->StartMeasuring(0.5f);
  StepSeconds(12);
  EXPECT_TRUE(logs().Contains("FPS already tracked in 'Map2'"));
  EXPECT_EQ(calls->size(), 1u);
}

TEST_F(SceneFPSTrackerTest, DefaultLocationIsTheActiveScene) {
  SceneFPSTracker* t = Make();
  const std::string scene = engine::SceneManager::GetActiveScene().name();
  // The word default is matched without regard to case or surrounding spaces; another name is used
  // as it stands, inner space included.
  for (const char* name : {"default", " Default ", "DEFAULT"}) {
    t->locationName = name;
    EXPECT_EQ(t->GetTrackingLocation(), scene) << name;
  }
  t->locationName = "Map 2";
  EXPECT_EQ(t->GetTrackingLocation(), "Map 2");
}

TEST_F(SceneFPSTrackerTest, ASecondTrackerRemovesItself) {
  SceneFPSTracker* first = Make(true);
  engine::SceneObject* other = engine::SceneObject::Create("other");
  other->AddComponent<SceneFPSTracker>();
  // The duplicate is removed during this frame. The component goes, but its scene object stays,
  // and the instance pointer still names the first tracker.
  Step();
  EXPECT_TRUE(logs().Contains("Found another SceneFPSTracker instance, destroying this script..."));
  EXPECT_EQ(other->GetComponent<SceneFPSTracker>(), nullptr);
  EXPECT_EQ(SceneFPSTracker::instance, first);
}

TEST_F(SceneFPSTrackerTest, ConsoleOpenShowsTheResultForTenSecondsAndStoresNothing) {
  DebugConsole::console_open = true;
  SceneFPSTracker* t = Make();
  t->StartMeasuring(0, "Map2");
  StepSeconds(10.2f);
  ASSERT_NE(t->DebugText(), nullptr);
  EXPECT_EQ(t->DebugText()->text, "'Map2' average FPS: 60. Measure duration: 10s.");
  // The text must not take pointer input away from the interface beneath it.
  EXPECT_FALSE(t->DebugText()->raycastTarget);
  EXPECT_TRUE(t->DebugText()->gameObject()->activeSelf());
  // A measurement with the console open is for display: it neither reaches the listener nor sets
  // the flag, so the location can still be reported later.
  EXPECT_TRUE(calls->empty());
  EXPECT_FALSE(SavedData::HasKey("tracked FPS_Map2"));
  StepSeconds(10.1f);
  // The text is hidden by deactivating its object, which therefore remains available.
  EXPECT_FALSE(t->DebugText()->gameObject()->activeSelf());
}

TEST_F(SceneFPSTrackerTest, StoppingBeforeAMeasuredFrameReportsNothing) {
  SceneFPSTracker* t = Make();
  int raised = 0;
  auto sub = t->FpsTracked.Subscribe([&](int) { ++raised; });
  t->locationName = "Map2";
  // Begins at once, bypassing the delay, and no frame is run before the stop, so there is no
  // measured time to average over.
  t->BeginMeasuring();
  ASSERT_TRUE(t->MeasuringInProgress());
  // Zero measured time: the first frame has not been counted yet.
  t->StopMeasuring(true);
  // The repeated stop finds no measurement running and must be just as silent as the first.
  t->StopMeasuring(true);
  EXPECT_EQ(raised, 0);
  EXPECT_TRUE(calls->empty());
  EXPECT_FALSE(t->MeasuringInProgress());
}

}  // namespace
