// Local game snapshots of a data folder of 500 files totalling 50 MB:
// creating one (target: within 1.5x of a recursive std::filesystem::copy of
// the same folder) and loading it back, staging, reset and move included
// (target: within 2x of that copy). Compare the three times.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/application.h"
#include "engine/core/stored_settings.h"
#include "kit/foundation/game_snapshots/game_snapshot_controller.h"
#include "kit/foundation/saved_data/saved_data.h"

using WimoWORKS::GameSnapshotController;
using WimoWORKS::SavedData;
namespace fs = std::filesystem;

namespace {

constexpr int kFiles = 500;
constexpr size_t kFileSize = 100 * 1024;  // 500 x 100 KiB ~ 50 MB

// A fresh data folder of kFiles files in 20 folders, removed at the end.
struct DataFolder {
  std::string root, data;
  DataFolder() {
    std::string tmpl = (fs::temp_directory_path() / "wimo_snapshot_bench_XXXXXX").string();
    root = ::mkdtemp(tmpl.data());
    data = root + "/data";
    fs::create_directories(data);
    engine::Application::SetPersistentDataPath(data);
    engine::StoredSettings::SetFilePath(root + "/stored_settings.json");
    engine::StoredSettings::Reload();
    SavedData::initialized = false;
    SavedData::Init();
    std::string bytes(kFileSize, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
    for (int i = 0; i < kFiles; ++i) {
      const fs::path dir = fs::path(data) / ("folder_" + std::to_string(i % 20));
      fs::create_directories(dir);
      std::ofstream(dir / ("file_" + std::to_string(i) + ".bin"), std::ios::binary) << bytes;
    }
  }
  ~DataFolder() {
    SavedData::WaitForPendingSaves(10);
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

void BM_FilesystemCopy(benchmark::State& state) {
  DataFolder folder;
  const std::string dest = folder.root + "/copy";
  for (auto _ : state) {
    fs::copy(folder.data, dest, fs::copy_options::recursive);
    state.PauseTiming();
    fs::remove_all(dest);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * kFiles * static_cast<int64_t>(kFileSize));
}
BENCHMARK(BM_FilesystemCopy)->Unit(benchmark::kMillisecond);

void BM_CreateSnapshotLocal(benchmark::State& state) {
  DataFolder folder;
  for (auto _ : state) {
    if (!GameSnapshotController::CreateSnapshotLocal("bench")) state.SkipWithError("create failed");
    state.PauseTiming();
    fs::remove_all(GameSnapshotController::snapshots_folder_path());
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * kFiles * static_cast<int64_t>(kFileSize));
}
BENCHMARK(BM_CreateSnapshotLocal)->Unit(benchmark::kMillisecond);

void BM_LoadLocal(benchmark::State& state) {
  DataFolder folder;
  GameSnapshotController::CreateSnapshotLocal("bench");
  const auto snapshot = GameSnapshotController::GetLocalSnapshot("bench");
  if (!snapshot) {
    state.SkipWithError("no snapshot");
    return;
  }
  for (auto _ : state) {
    if (!GameSnapshotController::LoadLocal(*snapshot)) state.SkipWithError("load failed");
  }
  state.SetBytesProcessed(state.iterations() * kFiles * static_cast<int64_t>(kFileSize));
}
BENCHMARK(BM_LoadLocal)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
