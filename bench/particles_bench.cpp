// One frame of the mesh particle system: particle update plus the rebuild of
// the quad mesh, for 1,000 and 10,000 live particles kept at that count.
// Targets: under 100 us for 1,000 and under 1 ms for 10,000, with no heap
// allocation per frame once warm (counted by the replaced operator new and
// reported as "allocs_per_frame"). A plain loop writing the same arrays is
// the baseline.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "bench/support/allocation_counter.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/particles/particles_controller.h"


namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Scene {
  engine::World world;
  game::ParticlesController* fx = nullptr;
  explicit Scene(size_t count) {
    auto* emitter = engine::SceneObject::Create("emitter");
    fx = engine::SceneObject::Create("fx")->AddComponent<game::ParticlesController>();
    // Snow: gravity, drift and random birth points, and a 7 s life so a
    // steady count needs only a few births per frame.
    fx->type = game::CustomParticleTypes::Snow;
    fx->direction = {1, -5};
    fx->bound = {200, 50};
    fx->tParent = emitter->transform();
    auto tex = engine::Texture2D::Create(32, 32);
    fx->imageRes = engine::Sprite::Create(tex);
    world.Step(kDt);  // Start: the mesh and its renderer
    fx->particles.reserve(count);
    for (size_t i = 0; i < count; ++i) {
      fx->CreateParticle();
      fx->particles.back().lifeTime = float(i) / float(count);  // ages spread over a life
    }
  }
  void Frame(size_t count) {
    fx->UpdateParticles(kDt);
    while (fx->particles.size() < count) fx->CreateParticle();
    fx->RebuildMesh();
  }
};

void BM_UpdateAndRebuild(benchmark::State& state) {
  const size_t count = static_cast<size_t>(state.range(0));
  Scene scene(count);
  for (int i = 0; i < 120; ++i) scene.Frame(count);  // warm: arrays at their size
  const long before = bench::ProcessAllocations();
  long frames = 0;
  for (auto _ : state) {
    scene.Frame(count);
    benchmark::DoNotOptimize(scene.fx->mesh->vertices.data());
    ++frames;
  }
  const long allocs = bench::ProcessAllocations() - before;
  state.counters["allocs_per_frame"] = frames ? double(allocs) / double(frames) : 0;
  state.counters["particles"] = double(scene.fx->particles.size());
}
BENCHMARK(BM_UpdateAndRebuild)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Baseline: the same four vertices per particle written by a bare loop.
void BM_BaselineQuadWrite(benchmark::State& state) {
  const size_t count = static_cast<size_t>(state.range(0));
  std::vector<engine::Vector2> pos(count, {1, 2});
  std::vector<engine::Vector3> verts(4 * count);
  std::vector<engine::Color> colors(4 * count);
  for (auto _ : state) {
    for (size_t i = 0; i < count; ++i) {
      const float h = 0.015f;
      verts[4 * i] = {pos[i].x - h, pos[i].y - h, 0};
      verts[4 * i + 1] = {pos[i].x + h, pos[i].y - h, 0};
      verts[4 * i + 2] = {pos[i].x - h, pos[i].y + h, 0};
      verts[4 * i + 3] = {pos[i].x + h, pos[i].y + h, 0};
      colors[4 * i] = colors[4 * i + 1] = colors[4 * i + 2] = colors[4 * i + 3] =
          engine::Color::white();
    }
    benchmark::DoNotOptimize(verts.data());
    benchmark::DoNotOptimize(colors.data());
  }
}
BENCHMARK(BM_BaselineQuadWrite)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
