// Main-thread costs of the saved-data store: Save with 1,000 keys (building
// the text and queueing the write; the write itself runs on a worker),
// SetInt, the start-up load of a 1,000-key file (target: at most 0.3 ms on
// the main thread, the "main_cpu_us" counter), and the worst setter while
// saves run back to back on a disk (target: at most 50 us; the "worst_us"
// counter).

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#if WIMO_HAVE_SIMDJSON
#include "simdjson_walk.h"
#endif

#include "engine/core/application.h"
#include "engine/core/stored_settings.h"
#include "kit/foundation/saved_data/saved_data.h"

using WimoWORKS::SavedData;

namespace {

using Clock = std::chrono::steady_clock;

// A store of `keys` typical values in a fresh folder.
struct Store {
  std::string root;
  // `on_disk`: in the working folder (the build tree) rather than the
  // temporary folder, which may be in memory.
  explicit Store(int keys, bool on_disk = false) {
    std::filesystem::path base =
        on_disk ? std::filesystem::current_path() : std::filesystem::temp_directory_path();
    std::string tmpl = (base / "wimo_bench_XXXXXX").string();
    root = ::mkdtemp(tmpl.data());
    std::filesystem::create_directories(root + "/data");
    engine::Application::SetPersistentDataPath(root + "/data");
    engine::StoredSettings::SetFilePath(root + "/stored_settings.json");
    engine::StoredSettings::Reload();
    SavedData::initialized = false;
    SavedData::Init();
    for (int i = 0; i < keys; ++i) {
      std::string key = "activity_" + std::to_string(i) + "_state";
      if (i % 3 == 0)
        SavedData::SetInt(key, i * 7);
      else if (i % 3 == 1)
        SavedData::SetString(key, "unlocked_item_" + std::to_string(i));
      else
        SavedData::SetJSON(key, R"({"x":)" + std::to_string(i) + R"(,"done":true})");
    }
    SavedData::Save();
    SavedData::WaitForPendingSaves(30);
  }
  ~Store() {
    SavedData::WaitForPendingSaves(30);
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
};

void BM_Save1000Keys(benchmark::State& state) {
  Store store(1000);
  for (auto _ : state) {
    auto t0 = Clock::now();
    benchmark::DoNotOptimize(SavedData::Save());
    auto t1 = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    SavedData::WaitForPendingSaves(30);
  }
}
BENCHMARK(BM_Save1000Keys)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_GenerateJSON1000Keys(benchmark::State& state) {
  Store store(1000);
  for (auto _ : state) benchmark::DoNotOptimize(SavedData::GenerateJSON(SavedData::pairs));
}
BENCHMARK(BM_GenerateJSON1000Keys)->Unit(benchmark::kMicrosecond);

void BM_SetInt(benchmark::State& state) {
  Store store(1000);
  int i = 0;
  for (auto _ : state) SavedData::SetInt("coins", ++i);
}
BENCHMARK(BM_SetInt);

// Saves of a 300-key store follow each other without a pause on a worker
// (file write, then the stored settings flushed, as each save does) while the
// main thread sets values; each iteration is one setter. Argument 0 runs no
// saves: the worst the machine itself adds.
void BM_WorstSetterWhileSavesRun(benchmark::State& state) {
  const bool saving = state.range(0) != 0;
  Store store(300, true);
  std::string text = SavedData::GenerateJSON(SavedData::pairs);
  std::atomic<bool> stop{false};
  std::atomic<int> saves{0};
  std::thread saver([&] {
    while (saving && !stop) {
      SavedData::SaveToFile(text, "");
      SavedData::WaitForPendingSaves(30);
      engine::StoredSettings::Save();
      ++saves;
    }
  });
  double worst = 0;
  int over = 0;
  int i = 0;
  for (auto _ : state) {
    std::string key = "activity_" + std::to_string(i++ % 300) + "_state";
    auto t0 = Clock::now();
    SavedData::SetString(key, "unlocked_item_" + std::to_string(i));
    auto t1 = Clock::now();
    double s = std::chrono::duration<double>(t1 - t0).count();
    worst = std::max(worst, s);
    over += s > 50e-6 ? 1 : 0;
    state.SetIterationTime(s);
  }
  stop = true;
  saver.join();
  state.counters["worst_us"] = worst * 1e6;
  state.counters["over_50us"] = over;
  state.counters["saves"] = saves.load();
}
BENCHMARK(BM_WorstSetterWhileSavesRun)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1000000);

double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Init on a 1,000-key file. The time is the calling thread's wall time;
// "main_cpu_us" its CPU time alone (on one core the wall time also holds the
// worker's start on the queued write). Argument 0: the store is empty, as at
// process start; 1: Init(force) over the full store it replaces.
void BM_StartupLoad1000Keys(benchmark::State& state) {
  const bool over_full_store = state.range(0) != 0;
  Store store(1000);
  double cpu = 0;
  for (auto _ : state) {
    SavedData::initialized = false;
    if (!over_full_store) {
      SavedData::pairs = WimoWORKS::OrderedStringMap();
      // A large request makes the allocator sweep up the freed store now.
      benchmark::DoNotOptimize(std::make_unique<char[]>(4096));
    }
    double c0 = ThreadCpuSeconds();
    auto t0 = Clock::now();
    SavedData::Init();
    auto t1 = Clock::now();
    cpu += ThreadCpuSeconds() - c0;
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    SavedData::WaitForPendingSaves(30);
  }
  state.counters["keys"] = static_cast<double>(SavedData::pairs.size());
  state.counters["main_cpu_us"] = cpu * 1e6 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StartupLoad1000Keys)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ParseFile1000Keys(benchmark::State& state) {
  Store store(1000);
  std::string text = SavedData::PadFileText(SavedData::GenerateJSON(SavedData::pairs));
  for (auto _ : state) {
    std::string err;
    benchmark::DoNotOptimize(WimoWORKS::SavedDataParserPairs::Parse(text, &err));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseFile1000Keys)->Unit(benchmark::kMicrosecond);

// The same text read straight into a store, as Init reads it (from a buffer
// with room past its end).
void BM_ParseStore1000Keys(benchmark::State& state) {
  Store store(1000);
  std::string text = SavedData::PadFileText(SavedData::GenerateJSON(SavedData::pairs));
  const size_t size = text.size();
  text.append(WimoWORKS::SavedDataParserPairs::kReadPadding, ' ');
  const std::string_view file(text.data(), size);
  for (auto _ : state) {
    std::string err;
    benchmark::DoNotOptimize(WimoWORKS::SavedDataParserPairs::ParseStore(file, &err, nullptr, true));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(size));
}
BENCHMARK(BM_ParseStore1000Keys)->Unit(benchmark::kMicrosecond);

#if WIMO_HAVE_SIMDJSON
// Baseline: simdjson reading every value of the same file text (On-Demand).
void BM_SimdjsonOnDemandFile1000Keys(benchmark::State& state) {
  Store store(1000);
  const std::string text = SavedData::PadFileText(SavedData::GenerateJSON(SavedData::pairs));
  const simdjson::padded_string padded(text);
  simdjson::ondemand::parser parser;
  for (auto _ : state) benchmark::DoNotOptimize(bench_json::WalkDocument(parser, padded));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
  state.counters["values"] = double(bench_json::WalkDocument(parser, padded));
}
BENCHMARK(BM_SimdjsonOnDemandFile1000Keys)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK_MAIN();
