// Frame cost of the core loop and the cost of creating and destroying objects.

#include <benchmark/benchmark.h>

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace {

// World::Step is timed with many objects whose Update does almost nothing, and a separate loop
// times creating an object with three empty components and destroying it at once. Both loops
// therefore show the engine's own overhead.
struct Counter : engine::Component {
  int n = 0;
  void Update() override { ++n; }
};
struct A : engine::Component {};
struct B : engine::Component {};
struct C : engine::Component {};

void BM_FrameWithComponents(benchmark::State& state) {
  engine::World world;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) engine::SceneObject::Create("o")->AddComponent<Counter>();
  world.Step(1.0f / 60);  // run the Starts
  for (auto _ : state) world.Step(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * count);
}
// The run with 0 objects gives the fixed cost of a frame, to subtract from the run with 10000.
BENCHMARK(BM_FrameWithComponents)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_CreateDestroyObject(benchmark::State& state) {
  engine::World world;
  for (auto _ : state) {
    engine::SceneObject* o = engine::SceneObject::Create("obj");
    o->AddComponent<A>();
    o->AddComponent<B>();
    o->AddComponent<C>();
    engine::DestroyImmediate(o);
  }
}
BENCHMARK(BM_CreateDestroyObject);

}  // namespace

BENCHMARK_MAIN();
