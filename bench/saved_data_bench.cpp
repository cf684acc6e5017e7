// Main-thread costs of the saved-data store: Save with 1,000 keys (building
// the text and queueing the write; the write itself runs on a worker),
// SetInt, and the start-up load of a 1,000-key file.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>

#if WIMO_HAVE_SIMDJSON
#include "simdjson_walk.h"
#endif

#include "engine/core/application.h"
#include "engine/core/stored_settings.h"
#include "kit/foundation/saved_data.h"

using WimoWORKS::SavedData;

namespace {

using Clock = std::chrono::steady_clock;

// A store of `keys` typical values in a fresh folder.
struct Store {
  std::string root;
  explicit Store(int keys) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "wimo_bench_XXXXXX").string();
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

void BM_StartupLoad1000Keys(benchmark::State& state) {
  Store store(1000);
  for (auto _ : state) {
    SavedData::initialized = false;
    auto t0 = Clock::now();
    SavedData::Init();
    auto t1 = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    SavedData::WaitForPendingSaves(30);
  }
  state.counters["keys"] = static_cast<double>(SavedData::pairs.size());
}
BENCHMARK(BM_StartupLoad1000Keys)->UseManualTime()->Unit(benchmark::kMicrosecond);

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
