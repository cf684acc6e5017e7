// The analytics kit's per-frame work: the default-events tracker (with a
// five-entry ping rule), the frame-rate controller (with the frame-rate
// listener's "tracked_on" rule) and a measuring scene frame-rate tracker,
// each alone and all three together, one iteration a frame of 1/60 s.
//
// Their Update methods are called directly after one world step has set the
// frame time, so the engine's own frame is not in the figure. Built-in
// events go to a sink that drops them (the client's track path is measured
// by analytics_bench). The play time the saved data would count advances by
// the frame time, so the minute's ping and frame-rate report come in their
// frames. The scene tracker's 10-second measurement is restarted outside the
// timed region before it ends.
//
// "allocs/frame" counts the heap allocations of the main thread in the timed
// frames through a replaced operator new with a per-thread counter;
// "allocating frames" how many frames allocated at all, against "events",
// the built-in events those frames tracked.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#include "bench/support/allocation_counter.h"
#include "engine/core/application.h"
#include "engine/core/object.h"
#include "engine/core/static_reset.h"
#include "engine/core/stored_settings.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "kit/analytics/fps_tracker_controller.h"
#include "kit/analytics/wimo_pulse/base_package_connector.h"
#include "kit/analytics/wimo_pulse/default_events.h"
#include "kit/analytics/wimo_pulse/default_events_tracker.h"
#include "kit/analytics/wimo_pulse/scene_fps_tracker.h"
#include "kit/analytics/wimo_pulse/wimo_pulse_config.h"
#include "kit/analytics/wimo_pulse/wimo_pulse_wrapper.h"
#include "kit/foundation/saved_data/saved_data.h"


namespace {

using namespace WimoWORKS::WimoPulse;
using WimoWORKS::FPSTrackerController;
using WimoWORKS::SavedData;
using WimoWORKS::SceneFPSTracker;

constexpr float kDt = 1.0f / 60.0f;
// Restarts the scene tracker before its 600-frame measurement ends.
constexpr int kMeasureFrames = 540;

enum Parts : int { kDefaultEvents = 1, kFpsController = 2, kSceneTracker = 4, kAll = 7 };

int64_t g_events = 0;

void DropEvent(std::string_view, const EventParameters*, EventType, DefaultEvents::ResultListener,
               bool, bool) {
  ++g_events;
}

constexpr const char* kConfig =
    R"({"country":"DE","trackingEndpoint":"http://127.0.0.1:9/t","defaultEventsEnabled":true,)"
    R"("timestamp":1,"defaultEvents":[)"
    R"({"ev":"ping","en":true,"mts":-1,"mp":2,"p":1,"pr":[{"k":"0-600","v":"60"},)"
    R"({"k":"600-1800","v":"120"},{"k":"1800-3600","v":"300"},{"k":"3600-7200","v":"600"},)"
    R"({"k":"7200-86400","v":"1800"}]},)"
    R"({"ev":"session_start","en":true,"mts":1,"mp":4,"p":1,)"
    R"("pr":[{"k":"minClicks","v":"3"},{"k":"minSessionLength","v":"5"}]},)"
    R"({"ev":"fps","en":true,"mts":-1,"mp":3,"p":1,"pr":[{"k":"tracked_on","v":"60;300;900"}]}]})";

// A world with the three parts set up as the kit sets them up at start-up.
class AnalyticsFrame {
 public:
  AnalyticsFrame() {
    engine::ResetAllStatics();  // each run starts afresh, as a test does
    data_ = (std::filesystem::temp_directory_path() / "wimo_analytics_frame_bench").string();
    std::error_code ec;
    std::filesystem::remove_all(data_, ec);
    std::filesystem::create_directories(data_, ec);
    engine::Time::SetClock(std::make_shared<engine::ManualClock>());
    engine::Application::SetPersistentDataPath(data_);
    engine::StoredSettings::SetFilePath(data_ + "/stored_settings.json");
    engine::StoredSettings::Reload();
    world_ = std::make_unique<engine::World>();
    SavedData::Init(true);
    DefaultEvents::SetTrackFunction(&DropEvent);
    std::string error;
    WimoPulseWrapper::config = WimoPulseConfig::Parse(kConfig, &error);
    ok_ = WimoPulseWrapper::config.has_value();
    WimoPulseWrapper::initialized = true;
    FPSTrackerController::Init();
    FPSTrackerListener::Init();
    tracker_ = engine::SceneObject::Create(DefaultEventsTracker::OBJECT_NAME)
                   ->AddComponent<DefaultEventsTracker>();
    auto* scene = engine::SceneObject::Create("SceneFPSTracker");
    scene_ = scene->AddComponent<SceneFPSTracker>();
    scene_->autoStart = false;
    scene_->locationName = "bench";
    world_->Step(kDt);  // starts the components and sets the frame time
    scene_->BeginMeasuring();
    ok_ = ok_ && scene_->MeasuringInProgress() && engine::Time::unscaledDeltaTime() == kDt;
  }
  ~AnalyticsFrame() {
    world_.reset();
    // The save at the world's end must be over before the folder goes, or
    // the next run would read it.
    SavedData::WaitForPendingSaves(10);
    engine::ResetAllStatics();
    std::error_code ec;
    std::filesystem::remove_all(data_, ec);
  }
  bool ok() const { return ok_; }

  void Frame(int parts) {
    SavedData::total_play_time += kDt;
    if (parts & kDefaultEvents) tracker_->Update();
    if (parts & kFpsController) FPSTrackerController::Update();
    if (parts & kSceneTracker) scene_->Update();
  }
  void RestartMeasuring() {
    scene_->StopMeasuring(false);
    scene_->BeginMeasuring();
  }

 private:
  std::string data_;
  std::unique_ptr<engine::World> world_;
  DefaultEventsTracker* tracker_ = nullptr;
  SceneFPSTracker* scene_ = nullptr;
  bool ok_ = false;
};

void BM_AnalyticsFrame(benchmark::State& state, int parts) {
  AnalyticsFrame frame;
  if (!frame.ok()) {
    state.SkipWithError("the analytics parts did not start");
    return;
  }
  for (int i = 0; i < 600; ++i) frame.Frame(parts);  // warm: past the first ping
  frame.RestartMeasuring();
  size_t allocations = 0;
  int64_t frames = 0, allocating_frames = 0;
  int since_restart = 0;
  g_events = 0;
  size_t before = bench::ThreadAllocations();
  for (auto _ : state) {
    const size_t frame_start = bench::ThreadAllocations();
    frame.Frame(parts);
    if (bench::ThreadAllocations() != frame_start) ++allocating_frames;
    ++frames;
    if (++since_restart == kMeasureFrames) {
      allocations += bench::ThreadAllocations() - before;
      state.PauseTiming();
      frame.RestartMeasuring();
      since_restart = 0;
      state.ResumeTiming();
      before = bench::ThreadAllocations();
    }
  }
  allocations += bench::ThreadAllocations() - before;
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations));
  // Only the frames that track an event (a ping, a minute's frame rate) may
  // allocate: the saved ping time and the event's texts.
  state.counters["allocating frames"] = benchmark::Counter(static_cast<double>(allocating_frames));
  state.counters["events"] = benchmark::Counter(static_cast<double>(g_events));
  state.SetItemsProcessed(frames);
}
BENCHMARK_CAPTURE(BM_AnalyticsFrame, default_events_tracker, kDefaultEvents);
BENCHMARK_CAPTURE(BM_AnalyticsFrame, fps_tracker_controller, kFpsController);
BENCHMARK_CAPTURE(BM_AnalyticsFrame, scene_fps_tracker, kSceneTracker);
BENCHMARK_CAPTURE(BM_AnalyticsFrame, all_three, kAll);

}  // namespace

BENCHMARK_MAIN();
