// The AES helper (a PBKDF2 derivation of 1000 iterations plus AES per call),
// and the per-frame cost of asynchronous storage operations that wait for
// the native tools library's answers.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/core/application.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/java/java_bridge.h"
#include "engine/standins/wimo_tools/wimo_tools_library.h"
#include "kit/foundation/tools/aes.h"
#include "kit/foundation/tools/wimo_tools.h"

namespace {

using WimoWORKS::WimoTools;
using WimoWORKS::Cryptography::AES;

void BM_Encrypt(benchmark::State& state) {
  AES aes;
  std::string text = "player_coins";
  for (auto _ : state) benchmark::DoNotOptimize(aes.Encrypt(text));
}
BENCHMARK(BM_Encrypt)->Unit(benchmark::kMicrosecond);

void BM_Decrypt(benchmark::State& state) {
  AES aes;
  std::string cipher = *aes.Encrypt(std::string("player_coins"));
  for (auto _ : state) benchmark::DoNotOptimize(aes.Decrypt(cipher));
}
BENCHMARK(BM_Decrypt)->Unit(benchmark::kMicrosecond);

// A world with the tools component on a library that never answers, `ops`
// reads waiting for their answers, and a few answers for other keys in the
// list that every waiting read scans. The keys are the same in every run, so
// reads left by an earlier run wait behind and 20 keys are always running.
struct PendingWorld {
  explicit PendingWorld(int ops) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "kit_aes_bench";
    std::filesystem::create_directories(dir);
    engine::Application::SetPersistentDataPath(dir.string());
    engine::Time::SetClock(std::make_shared<engine::ManualClock>());
    engine::JavaRegistry::Reset();
    engine::standins::WimoToolsLibrary::Options options;
    options.mode = engine::standins::WimoToolsLibrary::Mode::NeverAnswering;
    engine::standins::WimoToolsLibrary::Register(options);
    tools = engine::SceneObject::Create("WimoTools")->AddComponent<WimoTools>();
    for (int i = 0; i < ops; ++i)
      tools->GetValueAsync(
          "key " + std::to_string(i), [](const std::string&) {}, "");
    WimoTools::WaitForBackgroundWork();
    // Frames of the smallest length: the operations' time-out never comes.
    world.Step(1e-9f);
    world.Step(1e-9f);
    for (int i = 0; i < 5; ++i)
      WimoTools::receivedAsyncValues.push_back({"set", "other " + std::to_string(i), "v"});
  }
  engine::World world;
  WimoTools* tools = nullptr;
};

void BM_FrameWithPendingOperations(benchmark::State& state) {
  PendingWorld w(static_cast<int>(state.range(0)));
  for (auto _ : state) w.world.Step(1e-9f);
}
BENCHMARK(BM_FrameWithPendingOperations)->Arg(0)->Arg(20)->Unit(benchmark::kMicrosecond);

void BM_TickTwentyPendingOperations(benchmark::State& state) {
  PendingWorld w(20);
  for (auto _ : state) w.tools->TickOperations();
}
BENCHMARK(BM_TickTwentyPendingOperations)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
