/*
 * Boots the kit's entry object and checks what it starts, ticks, stores and shuts down. The
 * fixture runs the start-up hooks, then wraps the installed service slots so that each call is
 * written to a trace before the real service runs. Tests boot the object, clear the trace where
 * earlier calls would be in the way, drive frames, pause or quit, and compare the trace with the
 * state the services leave behind. The last test does without the fixture and takes a whole scene
 * from load to quit.
 */
#include "kit/foundation/entry/wimo_works.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/stored_settings.h"
#include "engine/java/java_registry.h"
#include "engine/net/publisher_hosts.h"
#include "engine/testing/local_server.h"
#include "engine/testing/test_world.h"
#include "engine/standins/wimo_tools/wimo_tools_library.h"
#include "kit/ads/ad_services.h"
#include "kit/analytics/ads_per_minute_tracker.h"
#include "kit/analytics/analytics_helper.h"
#include "kit/analytics/firebase_wrapper.h"
#include "kit/analytics/singular_wrapper.h"
#include "kit/analytics/fps_tracker_controller.h"
#include "kit/console/content_sdk_debugging.h"
#include "kit/foundation/app_config/ab_testing.h"
#include "kit/foundation/app_config/app_config.h"
#include "kit/foundation/kit_services.h"
#include "kit/foundation/saved_data/saved_data.h"
#include "kit/foundation/system_utils.h"
#include "kit/startup/kit_startup.h"

namespace {

using engine::Application;
using engine::Ref;
using engine::SceneObject;
using Kit = WimoWORKS::WimoWORKS;
using WimoWORKS::AdServices;
using WimoWORKS::AdsPerMinuteTracker;
using WimoWORKS::ContentSDKDebugging;
using WimoWORKS::KitServices;
using WimoWORKS::SavedData;

// Compared as a whole line, both as the first log entry of a boot and when counting how often a
// full run prints it.
const char* const kStartupLine =
    "Bundle ID: com.wimo.demo, platform: Android, package version: 2021-02-25";

// Counts how often its object is shown and hidden.
class Probe : public engine::Component {
 public:
  void OnEnable() override { ++enabled; }
  void OnDisable() override { ++disabled; }
  int enabled = 0;
  int disabled = 0;
};

// Records whether the saved data was ready when it woke.
class SavedDataReader : public engine::Component {
 public:
  // The flag is copied at the moment of waking. Read after the load, it would be true whatever the
  // wake order had been.
  void Awake() override { saw_initialized = SavedData::initialized; }
  bool saw_initialized = false;
};

// Gives each test freshly reset trackers and connectors, real services behind tracing wrappers,
// and a Boot helper that creates the kit object.
class KitBootTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Class-wide state an earlier test of this process may have left.
    AdsPerMinuteTracker::initialized = false;
    AdsPerMinuteTracker::data.reset();
    ContentSDKDebugging::activated_debug_services.clear();
    WimoWORKS::AnalyticsHelper::Reset();
    WimoWORKS::FirebaseWrapper::Reset();
    WimoWORKS::SingularWrapper::Reset();
    // The configuration request goes to a local server that knows no file.
    engine::PublisherHosts::Set(engine::PublisherHosts::Local(server.base()));
    // Registration and the hooks come before the tracing, because Trace copies what a slot holds
    // at that moment. A slot wrapped while still empty would throw when called.
    WimoWORKS::KitStartup::Register();
    Application::RunStartupHooks(engine::StartupStage::BeforeFirstScene);
    // Record each call the kit object makes into the other modules, then let
    // the real service run.
    Trace(KitServices::ad_services_init, "AdServices.Init");
    Trace(KitServices::ad_services_update, "AdServices.Update");
    Trace(KitServices::ads_per_minute_init, "AdsPerMinuteTracker.Init");
    Trace(KitServices::ads_per_minute_update, "AdsPerMinuteTracker.Update");
    Trace(KitServices::ads_per_minute_store, "AdsPerMinuteTracker.OnApplicationQuit");
    Trace(KitServices::fps_tracker_init, "FPSTrackerController.Init");
    Trace(KitServices::fps_tracker_update, "FPSTrackerController.Update");
    // This slot and the debug one take an argument, so Trace, which handles `void()` slots, can't
    // wrap them. The original is captured by value because the local copy ends with SetUp.
    auto pause = KitServices::ad_services_pause;
    KitServices::ad_services_pause = [this, pause](bool paused) {
      trace.push_back(std::string("AdServices.OnApllicationPause(") + (paused ? "true" : "false") +
                      ")");
      pause(paused);
    };
    auto debug = KitServices::init_debug_service;
    KitServices::init_debug_service = [this, debug](int service) {
      trace.push_back("SDKDebug.InitDebugService(" + std::to_string(service) + ")");
      debug(service);
    };
  }

  void TearDown() override {
    // A queued write must end before the test's folder goes.
    EXPECT_TRUE(SavedData::WaitForPendingSaves(10));
    // The wrappers in these slots capture `this`, so they have to go before the fixture object is
    // destroyed.
    KitServices::Clear();
    EngineTest::TearDown();
  }

  // Replaces a slot with a wrapper around its old content. `real` must be a copy: a wrapper
  // calling through the `slot` reference would call itself without end.
  void Trace(std::function<void()>& slot, std::string name) {
    auto real = slot;
    slot = [this, real, name] {
      // Recorded before the real call, so a traced call made from inside that service is listed
      // after its caller.
      trace.push_back(name);
      real();
    };
  }

  // A kit object under a parent, with an overlay child holding a probe.
  Kit* Boot(bool with_overlay = true) {
    // The parent is there so that a test can see the kit object detach itself from it.
    SceneObject* parent = SceneObject::Create("Root");
    kit_object = SceneObject::Create("WimoWORKS", parent->transform());
    if (with_overlay) {
      SceneObject* overlay = SceneObject::Create("AdOverlay", kit_object->transform());
      probe = overlay->AddComponent<Probe>();
    }
    // Cleared just before the component is added: outside a scene load it wakes inside
    // AddComponent, so the log and trace then hold the boot and nothing earlier.
    logs().Clear();
    trace.clear();
    return kit_object->AddComponent<Kit>();
  }

  engine::testing::LocalServer server;
  std::vector<std::string> trace;
  // A Ref tests false once its object is destroyed, so tests can ask whether the object is still
  // there without touching a dangling pointer.
  Ref<SceneObject> kit_object;
  Ref<Probe> probe;
};

// SetUp has already run the first stage by now; running the hooks leaves their names listed.
TEST_F(KitBootTest, StartupHooksAreRegisteredInTheirOrder) {
  using engine::StartupStage;
  using WimoWORKS::KitStartup;
  EXPECT_EQ(
      Application::StartupHookNames(StartupStage::BeforeFirstScene),
      (std::vector<std::string>{KitStartup::HOOK_AD_ADAPTERS, KitStartup::HOOK_ANALYTICS_LISTENERS,
                                KitStartup::HOOK_FIREBASE_AD_TRACKING,
                                KitStartup::HOOK_SINGULAR_INIT_EVENT,
                                KitStartup::HOOK_SINGULAR_AD_TRACKING,
                                KitStartup::HOOK_INTEGRATION_TESTS,
                                KitStartup::HOOK_CONSOLE_LOG_CAPTURE}));
  EXPECT_EQ(Application::StartupHookNames(StartupStage::AfterFirstSceneLoad),
            (std::vector<std::string>{KitStartup::HOOK_MAIN_THREAD_EXECUTOR,
                                      KitStartup::HOOK_DEFAULT_EVENTS}));
}

TEST_F(KitBootTest, FirstInstanceLogsTheStartupLineAndStartsTheServicesInOrder) {
  Kit* kit = Boot();
  ASSERT_FALSE(logs().entries().empty());
  // Boot emptied the log, so index 0 also proves that nothing is logged ahead of the startup line.
  EXPECT_EQ(logs().entries()[0].message, kStartupLine);
  EXPECT_TRUE(logs().Contains("User first run, AdsPerMinuteTracker will be enabled."));
  EXPECT_EQ(trace, (std::vector<std::string>{"AdServices.Init", "AdsPerMinuteTracker.Init",
                                             "FPSTrackerController.Init",
                                             "SDKDebug.InitDebugService(6)"}));
  // The saved data was ready for the A/B tests and the tracker.
  EXPECT_TRUE(SavedData::initialized);
  EXPECT_EQ(WimoWORKS::ABTesting::state(), WimoWORKS::ABTesting::STATE_INITIALIZING);
  EXPECT_TRUE(AdsPerMinuteTracker::initialized);
  EXPECT_TRUE(AdsPerMinuteTracker::IsEnabled());
  // The configuration has not arrived yet, so the ad services are still waiting for it right after
  // Init.
  EXPECT_EQ(AdServices::state(), AdServices::STATE_LOADING_CONFIG);
  EXPECT_EQ(ContentSDKDebugging::activated_debug_services,
            (std::vector{WimoWORKS::SDKDebug::ServiceName::StatsTracker}));

  EXPECT_EQ(Kit::instance.get(), kit);
  EXPECT_EQ(kit->transform()->parent(), nullptr);
  // The object no longer belongs to a numbered scene, which is why destroying scene 0 below leaves
  // it alive.
  EXPECT_EQ(kit_object->sceneId(), -1);
  ASSERT_TRUE(Kit::adOverlay);
  EXPECT_FALSE(Kit::adOverlay->gameObject()->activeSelf());
  // It survives its scene.
  world().DestroyScene(0);
  EXPECT_TRUE(kit_object);
}

TEST_F(KitBootTest, ASecondCopyDestroysItselfWithItsChildrenAndStartsNothing) {
  Kit* first = Boot();
  // Moves the state away from the one a boot leaves, STATE_LOADING_CONFIG. If the copy started the
  // ad services again, the check for STATE_ENABLED below would notice.
  AdServices::SetState(AdServices::STATE_ENABLED);
  trace.clear();
  Ref<SceneObject> copy = SceneObject::Create("WimoWORKS");
  Ref<SceneObject> child = SceneObject::Create("AdOverlay", copy->transform());
  copy->AddComponent<Kit>();
  EXPECT_FALSE(copy);  // at once, not at the end of the frame
  EXPECT_FALSE(child);
  EXPECT_TRUE(trace.empty());
  EXPECT_EQ(Kit::instance.get(), first);
  EXPECT_EQ(AdServices::state(), AdServices::STATE_ENABLED);
  EXPECT_EQ(ContentSDKDebugging::activated_debug_services.size(), 1u);
  Step(2);
  // Two frames with three update calls each make 6; a second ticking instance would make it 12.
  EXPECT_EQ(trace.size(), 6u);  // one instance ticks
}

TEST_F(KitBootTest, EachFrameTicksTheServicesInStartupOrder) {
  Boot();
  trace.clear();
  const double play_time = SavedData::total_play_time;
  // Set before the frame, so that the ad services find the configuration loaded in their first
  // update.
  WimoWORKS::AppConfig::SetState(WimoWORKS::AppConfig::STATE_LOADED);
  Step();
  EXPECT_EQ(trace, (std::vector<std::string>{"AdServices.Update", "AdsPerMinuteTracker.Update",
                                             "FPSTrackerController.Update"}));
  // One step adds one frame's length to the play time. The tolerance allows for rounding in the
  // sum.
  EXPECT_NEAR(SavedData::total_play_time - play_time, engine::testing::TestWorld::kDt, 1e-6);
  EXPECT_EQ(WimoWORKS::FPSTrackerController::totalFrames, 1);
  // The ad services read the configuration once it is in; without any
  // adapter or placement they end disabled.
  EXPECT_TRUE(AdServices::ad_services_initialized);
  EXPECT_EQ(AdServices::state(), AdServices::STATE_DISABLED);
}

TEST_F(KitBootTest, TheOverlayFollowsTheShowingStateAndIsSwitchedOnlyOnChange) {
  Boot();
  ASSERT_TRUE(probe);
  // Booting already switches the overlay, so the checks below compare against these starting
  // counts and not against zero.
  const int shown = probe->enabled, hidden = probe->disabled;
  AdServices::SetState(AdServices::STATE_ENABLED);
  Step(3);
  EXPECT_FALSE(probe->gameObject()->activeSelf());
  AdServices::SetState(AdServices::STATE_SHOWING_AD);
  Step(5);
  EXPECT_TRUE(probe->gameObject()->activeSelf());
  // Five frames in the showing state give one OnEnable, so the overlay is not toggled off and on
  // while the state stays the same.
  EXPECT_EQ(probe->enabled, shown + 1);
  AdServices::SetState(AdServices::STATE_ENABLED);
  Step(5);
  EXPECT_FALSE(probe->gameObject()->activeSelf());
  EXPECT_EQ(probe->disabled, hidden + 1);
  EXPECT_EQ(probe->enabled, shown + 1);
}

TEST_F(KitBootTest, AKitObjectWithoutOverlayRunsNormally) {
  Boot(false);
  trace.clear();
  EXPECT_FALSE(Kit::adOverlay);
  AdServices::SetState(AdServices::STATE_SHOWING_AD);
  Step(2);
  // Called directly as well, since without an overlay child there is nothing to switch and the
  // call must do no harm. The trace stays at two frames of three updates.
  Kit::SetOverlay(true);
  EXPECT_EQ(trace.size(), 6u);
}

TEST_F(KitBootTest, QuitStoresTheTrackerBeforeTheFinalSave) {
  Boot();
  Step();
  trace.clear();
  world().Shutdown();
  EXPECT_EQ(trace, (std::vector<std::string>{"AdsPerMinuteTracker.OnApplicationQuit"}));
  EXPECT_EQ(SavedData::pairs["AdsPerMinute"], "1|0|0|0|0");
  // The order shows here: storing the tracker marks the saved data as modified, so a save made
  // before the store would leave this flag set.
  EXPECT_FALSE(SavedData::has_modifications);
}

TEST_F(KitBootTest, PauseStoresTheTrackerSavesAndForwardsToTheAdServices) {
  Boot();
  Step();
  trace.clear();
  Application::SetPaused(true);
  EXPECT_EQ(trace, (std::vector<std::string>{"AdsPerMinuteTracker.OnApplicationQuit",
                                             "AdServices.OnApllicationPause(true)"}));
  // Saved at once: the platform may end a paused app without a quit.
  EXPECT_FALSE(SavedData::has_modifications);
  // The stored settings are flushed by the queued write job.
  ASSERT_TRUE(SavedData::WaitForPendingSaves(30));
  // Reloads first, so the value compared comes from what the write job stored and not from
  // settings still held in memory.
  engine::StoredSettings::Reload();
  EXPECT_EQ(engine::StoredSettings::GetString("AdsPerMinute"), "1|0|0|0|0");

  trace.clear();
  // Resuming makes the same two calls as pausing, with `false` passed on, but doesn't save at
  // once.
  Application::SetPaused(false);
  EXPECT_EQ(trace, (std::vector<std::string>{"AdsPerMinuteTracker.OnApplicationQuit",
                                             "AdServices.OnApllicationPause(false)"}));
  // On resume the store is left to the autosave.
  EXPECT_TRUE(SavedData::has_modifications);
  // A little over one second of frames is enough for the autosave to pick up the change.
  StepSeconds(1.1f);
  EXPECT_FALSE(SavedData::has_modifications);
}

TEST_F(KitBootTest, InASceneLoadTheKitWakesBeforeComponentsThatReadSavedData) {
  // Between BeginLoad and EndLoad components are added without waking. Without the load, the
  // reader would wake as soon as it was added, before any kit object existed.
  world().BeginLoad();
  auto* reader = SceneObject::Create("Reader")->AddComponent<SavedDataReader>();
  SceneObject::Create("WimoWORKS")->AddComponent<Kit>();
  world().EndLoad();
  EXPECT_TRUE(reader->saw_initialized);
}

}  // namespace

namespace {

// The first game scene of a headless run, built in code: the start-up hooks,
// a scene load holding the kit object, the after-load hooks, frames, quit.
TEST(KitHeadlessBootTest, ASceneHoldingTheKitObjectBootsItWithTheStartupLine) {
  // Uses a world of its own without the fixture, so the services run untraced and the cleanup at
  // the end is done by hand.
  engine::testing::TestWorld tw;
  // The executable always has the native tools, which the kit asks for the device language.
  engine::JavaRegistry::Reset();
  engine::standins::WimoToolsLibrary::Register();
  WimoWORKS::KitStartup::Register();
  Application::RunStartupHooks(engine::StartupStage::BeforeFirstScene);
  tw.world().BeginLoad();
  SceneObject* kit = SceneObject::Create("WimoWORKS");
  SceneObject* overlay = SceneObject::Create("AdOverlay", kit->transform());
  overlay->AddComponent<Probe>();
  kit->AddComponent<Kit>();
  SceneObject::Create("Title")->AddComponent<SavedDataReader>();
  tw.world().EndLoad();
  Application::RunStartupHooks(engine::StartupStage::AfterFirstSceneLoad);
  tw.Step(300);
  // Quitting comes before the checks, because the final save is what leaves no modifications
  // behind.
  tw.world().Shutdown();
  int lines = 0;
  // Counts over the whole run, so a line repeated in a later frame or at quit would fail the test
  // too.
  for (const std::string& m : tw.logs().Messages()) lines += m == kStartupLine ? 1 : 0;
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(tw.logs().ErrorCount(), 0);
  // One count per step: 300 steps give 300 frames, so the kit ticks from the first frame after the
  // load.
  EXPECT_EQ(WimoWORKS::FPSTrackerController::totalFrames, 300);
  EXPECT_FALSE(SavedData::has_modifications);
  engine::standins::WimoToolsLibrary::Unregister();
  // A static slot that would otherwise stay set after the library is unregistered.
  WimoWORKS::SystemUtils::device_language_source = nullptr;
}

}  // namespace
