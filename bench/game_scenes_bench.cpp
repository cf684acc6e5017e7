// The steady frame (update and render) of every scene of the demo's build
// list, headless at 1024x768 on one core, as the executable runs it: the
// same start-up, the kit booted by the first scene, then the scene loaded by
// name and run past its fade-in. One benchmark per scene, named after it.
// The demo's auto-advance is switched off so each frame is the scene's own.
//   game_scenes_bench [--assets DIR] [benchmark flags]

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "demo_auto_next.h"
#include "engine/core/application.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/net/publisher_hosts.h"
#include "engine/render/rasterizer.h"
#include "engine/scene/build_list.h"
#include "engine/scene/scene_manager.h"
#include "game_startup.h"

namespace {

using namespace engine;

constexpr float kDt = 1.0f / 60.0f;

struct Game {
  World world;
  bool ok = false;
};
Game* game = nullptr;

void RunScene(benchmark::State& state, const std::string& name, bool first) {
  if (!game->ok) {
    state.SkipWithError("the game did not start");
    return;
  }
  if (!SceneManager::LoadScene(name)) {
    state.SkipWithError(("cannot load " + name).c_str());
    return;
  }
  for (auto* a : SceneObject::FindObjectsOfType<app::DemoAutoNext>()) a->SetEnabled(false);
  // The first scene hands over to the next after its logo: measure it before.
  const int warm = first ? 10 : 90;
  for (int i = 0; i < warm; ++i) game->world.Step(kDt);
  Rasterizer::stats() = {};
  for (auto _ : state) game->world.Step(kDt);
  state.counters["px_per_frame"] = double(Rasterizer::stats().pixels) / double(state.iterations());
  if (SceneManager::GetActiveScene().name() != name)
    state.SkipWithError(("left for " + SceneManager::GetActiveScene().name()).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  std::string assets = WIMO_BENCH_ASSETS;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--assets") == 0 && i + 1 < argc) {
      assets = argv[++i];
      continue;
    }
    args.push_back(argv[i]);
  }
  int n = int(args.size());
  benchmark::Initialize(&n, args.data());

  namespace fs = std::filesystem;
  const fs::path data =
      fs::temp_directory_path() / ("wimo_scene_bench_" + std::to_string(getpid()));
  fs::create_directories(data);
  Application::SetPersistentDataPath(data.string());
  Time::SetClock(std::make_shared<ManualClock>());
  std::string error;
  // No publisher server is reached: every host points at a closed local port.
  PublisherHosts::ApplyOption("--local-backend", "http://127.0.0.1:9", &error);
  Screen::SetResolution(1024, 768);
  Application::SetLogEcho(getenv("WIMO_BENCH_LOG") != nullptr);
  app::RegisterGame();
  game = new Game;
  game->ok = app::StartGame(assets);

  std::string why;
  auto list = BuildList::Load(assets, &why);
  if (list) {
    bool first = true;
    for (const auto& entry : list->scenes()) {
      std::string name = entry.name;
      benchmark::RegisterBenchmark(name.c_str(),
                                   [name, first](benchmark::State& s) { RunScene(s, name, first); })
          ->Unit(benchmark::kMillisecond)
          ->Iterations(first ? 100 : 300);
      first = false;
    }
  } else {
    std::fprintf(stderr, "game_scenes_bench: %s\n", why.c_str());
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  game->world.Shutdown();
  delete game;
  fs::remove_all(data);
  return list ? 0 : 1;
}
