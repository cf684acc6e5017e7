// The developer console: capturing a log line while the console is closed
// (target under 0.5 us per line), rebuilding the game-info line of the open
// console (under 2 us per frame, and no heap allocation after the first
// frame: the "allocs" counter), and opening the console with 1,000 queued
// lines on the Logs tab, with the next frame (its cut to 50 rows and its
// drawing) (under 30 ms).

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "bench/support/allocation_counter.h"
#include "engine/core/application.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/prefab.h"
#include "engine/scene/resources.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_types.h"
#include "kit/console/console.h"
#include "kit/console/console_types.h"
#include "kit/console/content_text.h"
#include "kit/console/debug_console.h"
#include "kit/console/log_entry.h"


namespace {

using WimoWORKS::DebugConsole;

struct ConsoleScene {
  std::unique_ptr<engine::World> world;
  DebugConsole* console = nullptr;
  ConsoleScene() {
    static bool registered = [] {
      engine::RegisterUiTypes(engine::ComponentRegistry::Instance());
      WimoWORKS::RegisterConsoleTypes(engine::ComponentRegistry::Instance());
      engine::Resources::SetAssetRoot(WIMO_DEMO_ASSETS);
      return true;
    }();
    (void)registered;
    engine::Time::SetClock(std::make_shared<engine::ManualClock>());
    engine::Screen::SetResolution(1024, 768);
    world = std::make_unique<engine::World>();
    auto prefab =
        engine::Resources::LoadAsset<engine::Prefab>("prefabs/console/DebugConsole.prefab");
    console = engine::Instantiate(*prefab)->GetComponent<DebugConsole>();
    world->Step(1.0f / 60);
  }
  ~ConsoleScene() {
    world.reset();
    DebugConsole::Reset();
    WimoWORKS::LogEntry::Reset();
  }
};

void BM_HandleLogsClosed(benchmark::State& state) {
  DebugConsole::Reset();
  const std::string line = "AppConfig: Request failed: could not connect to the server";
  const std::string stack;
  for (auto _ : state) DebugConsole::HandleLogs(line, stack, engine::LogType::Warning);
  state.counters["queued"] = double(DebugConsole::logsQueue.size());
  DebugConsole::Reset();
}
BENCHMARK(BM_HandleLogsClosed);

void BM_UpdateGameInfo(benchmark::State& state) {
  ConsoleScene scene;
  scene.console->Show();
  scene.console->UpdateGameInfo();  // the first frame builds the fixed line
  const long before = bench::ProcessAllocations();
  for (auto _ : state) {
    scene.console->UpdateGameInfo();
    benchmark::DoNotOptimize(scene.console->txtGameInfo->text.data());
  }
  state.counters["allocs"] =
      benchmark::Counter(double(bench::ProcessAllocations() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_UpdateGameInfo);

void BM_OpenWithQueuedLines(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    {
      ConsoleScene scene;
      for (int i = 0; i < 1000; ++i)
        DebugConsole::HandleLogs("queued line " + std::to_string(i), "", engine::LogType::Log);
      WimoWORKS::Console* frame = scene.console->console.get();
      state.ResumeTiming();
      scene.console->Show();
      frame->ShowCustomTab(frame->custom_tabs[2].get());  // Logs
      scene.world->Step(1.0f / 60);
      state.PauseTiming();
      if (frame->content_logs->rowCount() != 50) state.SkipWithError("the list was not cut to 50");
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenWithQueuedLines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
