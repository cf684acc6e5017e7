// Scene loading and prefab instantiation: a scene of 2,000 objects with 3
// components each (target under 20 ms per load), and a 20-object prefab
// (target under 50 µs per copy).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#if WIMO_HAVE_SIMDJSON
#include "simdjson_walk.h"
#endif

#include "engine/core/file_util.h"
#include "engine/core/json_reader.h"
#include "engine/core/world.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/prefab.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_template.h"

namespace {

using namespace engine;
using Json = nlohmann::json;

// Scene loading is timed as a whole and in stages, on JSON text generated here. Register() ties
// the three component types to their field names, MakeObject() writes objects using those names,
// and BigScene() and Prefab20() assemble them into 2,000 and 20 objects. Folder puts the results
// on disk for the benchmarks that go through SceneManager or Resources. The others parse or build
// from memory, so the differences show what reading, parsing, checking and building each cost.
// Types have to be registered before a scene or prefab is parsed.
struct Mover : Component {
  float speed = 1;
  Vector3 direction;
  bool loop = false;
};
struct Tinted : Component {
  Color color = Color::white();
  int order = 0;
  std::string label;
};
struct Linked : Component {
  Ref<SceneObject> target;
  Ref<Mover> mover;
  std::vector<float> weights;
};

// The type and field strings must match those written by MakeObject(). A field added to one side
// needs the other side too if the benchmark is to cover it.
void Register() {
  auto& r = ComponentRegistry::Instance();
  r.Register<Mover>("Mover", FieldTable<Mover>()
                                 .Field("speed", &Mover::speed)
                                 .Field("direction", &Mover::direction)
                                 .Field("loop", &Mover::loop));
  r.Register<Tinted>("Tinted", FieldTable<Tinted>()
                                   .Field("color", &Tinted::color)
                                   .Field("order", &Tinted::order)
                                   .Field("label", &Tinted::label));
  r.Register<Linked>("Linked", FieldTable<Linked>()
                                   .Field("target", &Linked::target)
                                   .Field("mover", &Linked::mover)
                                   .Field("weights", &Linked::weights));
}

// An object with the three components; `target` is a path in the same file.
Json MakeObject(const std::string& name, int i, const std::string& target) {
  // With i = 7 the object sits at x = 0.7 and is turned by 7. The Linked part names its target
  // twice, as a plain path for the object and as a path with a component type for its Mover, so
  // both kinds of reference are resolved for each object.
  return {
      {"name", name},
      {"transform", {{"position", {i * 0.1, 1.0, 0.0}}, {"rotation", i % 360}}},
      {"components",
       {{{"type", "Mover"}, {"fields", {{"speed", 2.5}, {"direction", {1, 0, 0}}, {"loop", true}}}},
        {{"type", "Tinted"}, {"fields", {{"color", "#FF8000"}, {"order", i}, {"label", "item"}}}},
        {{"type", "Linked"},
         {"fields",
          {{"target", target},
           {"mover", {{"ref", target}, {"component", "Mover"}}},
           {"weights", {0.5, 1.5}}}}}}}};
}

// 200 roots with 9 children each: 2,000 objects.
std::string BigScene() {
  Json roots = Json::array();
  for (int r = 0; r < 200; ++r) {
    std::string root = "Group" + std::to_string(r);
    // The root points down to its first child, "Group7/Item0", and the children point back up to
    // "Group7". References therefore run in both directions, and the root's names an object that
    // comes later in the text.
    Json o = MakeObject(root, r, root + "/Item0");
    for (int c = 0; c < 9; ++c)
      o["children"].push_back(MakeObject("Item" + std::to_string(c), c, root));
    roots.push_back(o);
  }
  return Json{{"objects", roots}}.dump();
}

// A root with 19 children: 20 objects.
std::string Prefab20() {
  // Paths start with the prefab's own root name, as they do in a scene, so renaming "Piece" means
  // changing both targets.
  Json o = MakeObject("Piece", 0, "Piece/Part0");
  for (int c = 0; c < 19; ++c)
    o["children"].push_back(MakeObject("Part" + std::to_string(c), c, "Piece"));
  return o.dump();
}

// Writes the files once and deletes them on destruction, so it has to live for as long as a
// benchmark loads from its folder.
struct Folder {
  Folder() {
    dir = (std::filesystem::temp_directory_path() / "wimo_scene_bench").string();
    std::filesystem::create_directories(dir + "/scenes");
    // Both listed scenes get a file below; the first is an empty one.
    files::WriteFileAtomic(dir + "/build.json", R"({"scenes": ["WimoWORKS_Intro", "Big"]})");
    files::WriteFileAtomic(dir + "/scenes/WimoWORKS_Intro.json", R"({"objects": []})");
    files::WriteFileAtomic(dir + "/scenes/Big.json", BigScene());
    files::WriteFileAtomic(dir + "/Piece.prefab", Prefab20());
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::string dir;
};

// Loading the scene again (its checked file cached): destroy the previous copy, build.
void BM_LoadScene2000Objects3Components(benchmark::State& state) {
  Register();
  Folder folder;
  World world;
  // Called once, before the loop, so the checked file stays cached from one load to the next.
  SceneManager::LoadBuildList(folder.dir);
  for (auto _ : state) {
    if (!SceneManager::LoadScene("Big")) state.SkipWithError("load failed");
    state.PauseTiming();
    world.Step(1.0f / 60);  // the frame after a load runs the Starts
    state.ResumeTiming();
  }
  // Stays at 2000 if each load replaced the previous copy; a larger number would mean that old
  // objects remain.
  state.counters["objects"] = static_cast<double>(world.objectCount());
}
BENCHMARK(BM_LoadScene2000Objects3Components)->Unit(benchmark::kMillisecond);

// The same with the file read, parsed and checked every time (first load).
void BM_LoadScene2000ColdFile(benchmark::State& state) {
  Register();
  Folder folder;
  World world;
  for (auto _ : state) {
    // Runs inside the timing, so reading the build list counts in this figure as well.
    SceneManager::LoadBuildList(folder.dir);  // drops the checked-file cache
    if (!SceneManager::LoadScene("Big")) state.SkipWithError("load failed");
    state.PauseTiming();
    world.Step(1.0f / 60);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadScene2000ColdFile)->Unit(benchmark::kMillisecond);

// The parts: JSON only, parse and check, and build only.
void BM_JsonOnly2000(benchmark::State& state) {
  // The general-purpose parser on the same text, to set the engine's reader against.
  std::string text = BigScene();
  for (auto _ : state) benchmark::DoNotOptimize(Json::parse(text));
}
BENCHMARK(BM_JsonOnly2000)->Unit(benchmark::kMillisecond);

// The engine's reader on the same text (the scene loader's parse).
void BM_JsonReader2000(benchmark::State& state) {
  std::string text = BigScene();
  json::Document doc;
  for (auto _ : state) {
    if (!doc.Parse(text)) state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(doc.root());
  }
  // Gives a rate in bytes per second, which can be compared with the simdjson run.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_JsonReader2000)->Unit(benchmark::kMillisecond);

#if WIMO_HAVE_SIMDJSON
// Baseline: simdjson reading every value of the same scene text (On-Demand).
void BM_SimdjsonOnDemandScene2000(benchmark::State& state) {
  // simdjson reads a little past the end of its input, so the text is copied into a padded buffer,
  // before the timing starts.
  const simdjson::padded_string padded(BigScene());
  simdjson::ondemand::parser parser;
  for (auto _ : state) benchmark::DoNotOptimize(bench_json::WalkDocument(parser, padded));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * padded.size()));
  // One more walk after the loop, only to report how many values were visited.
  state.counters["values"] = double(bench_json::WalkDocument(parser, padded));
}
BENCHMARK(BM_SimdjsonOnDemandScene2000)->Unit(benchmark::kMillisecond);
#endif

void BM_ParseScene2000(benchmark::State& state) {
  Register();
  std::string text = BigScene();
  for (auto _ : state) {
    // A new list for each pass, so messages from one parse do not add to the next.
    std::vector<std::string> errors;
    auto t = SceneTemplate::Parse("Big.json", text, SceneTemplate::Kind::Scene,
                                  ComponentRegistry::Instance(), &errors);
    benchmark::DoNotOptimize(t);
  }
}
BENCHMARK(BM_ParseScene2000)->Unit(benchmark::kMillisecond);

void BM_BuildScene2000(benchmark::State& state) {
  Register();
  World world;
  std::vector<std::string> errors;
  // Parsed once outside the loop, which leaves only Build() in the timing.
  auto t = SceneTemplate::Parse("Big.json", BigScene(), SceneTemplate::Kind::Scene,
                                ComponentRegistry::Instance(), &errors);
  for (auto _ : state) {
    // Each build goes into a scene of its own, made active first so that the new objects land
    // there and can be destroyed together.
    int id = world.CreateSceneId();
    world.SetActiveSceneId(id);
    t->Build(nullptr);
    state.PauseTiming();
    world.DestroyScene(id);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildScene2000)->Unit(benchmark::kMillisecond);

void BM_InstantiatePrefab20Objects(benchmark::State& state) {
  Register();
  Folder folder;
  World world;
  Resources::SetAssetRoot(folder.dir);
  auto prefab = Resources::LoadAsset<Prefab>("Piece.prefab");
  // The loop dereferences the prefab, so a failed load has to leave the function here.
  if (!prefab) {
    state.SkipWithError("prefab failed to load");
    return;
  }
  int id = world.CreateSceneId();
  world.SetActiveSceneId(id);
  int n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Instantiate(*prefab));
    // After 256 copies, 5120 objects, the scene is emptied with the timer stopped. The same id
    // stays active and takes the next copies.
    if (++n % 256 == 0) {
      state.PauseTiming();
      world.DestroyScene(id);
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_InstantiatePrefab20Objects)->Unit(benchmark::kMicrosecond);

// Copying a live 20-object tree through the field tables.
void BM_InstantiateLiveObject20(benchmark::State& state) {
  Register();
  Folder folder;
  World world;
  Resources::SetAssetRoot(folder.dir);
  auto prefab = Resources::LoadAsset<Prefab>("Piece.prefab");
  SceneObject* original = Instantiate(*prefab);
  // Keeps the original apart from the scene that is emptied every 256 copies. If it were in there,
  // the first clean-up would destroy the object still being copied.
  world.MoveToScene(original, -1);
  int id = world.CreateSceneId();
  world.SetActiveSceneId(id);
  int n = 0;
  for (auto _ : state) {
    // Takes the live object instead of the prefab, so the values come from the components as they
    // are now.
    benchmark::DoNotOptimize(Instantiate(original));
    if (++n % 256 == 0) {
      state.PauseTiming();
      world.DestroyScene(id);
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_InstantiateLiveObject20)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
