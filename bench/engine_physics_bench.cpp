// Pointer hit test against 500 colliders (target: under 20 us) and one
// physics step with 200 kinematic bodies and their contacts (under 0.5 ms).

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"

using namespace engine;

namespace {

// Each benchmark fills a fresh world and times one operation on it: a pointer query over still
// colliders, a frame with moving bodies, or a frame with nothing in it. The last is subtracted
// from the second to get the physics share.
void BM_PointerHit500(benchmark::State& state) {
  World world;
  for (int i = 0; i < 500; ++i) {
    SceneObject* o = SceneObject::Create("c");
    // A grid of 25 by 20, from x = -10 to 9.2 and y = -5 to 4.5, with seven depths, so overlapping
    // hits differ in z.
    o->transform()->SetPosition({(i % 25) * 0.8f - 10, (i / 25) * 0.5f - 5, float(i % 7)});
    o->transform()->SetEulerAngles({0, 0, float(i % 90)});
    if (i % 3)
      o->AddComponent<BoxCollider2D>();
    else
      o->AddComponent<CircleCollider2D>();
  }
  float x = 0;
  for (auto _ : state) {
    // The point sweeps right in steps of 0.37 and jumps back to -9 once past 9, so successive
    // queries meet different colliders.
    x = x > 9 ? -9 : x + 0.37f;
    benchmark::DoNotOptimize(Physics2D::PointerTarget({x, 0.3f}));
  }
}
BENCHMARK(BM_PointerHit500)->Unit(benchmark::kMicrosecond);

void BM_Step200Kinematic(benchmark::State& state) {
  World world;
  std::vector<Transform*> moving;
  for (int i = 0; i < 200; ++i) {
    SceneObject* o = SceneObject::Create("k");
    o->transform()->SetPosition({(i % 20) * 0.9f, (i / 20) * 0.9f});
    auto* rb = o->AddComponent<Rigidbody2D>();
    rb->body_type = RigidbodyType2D::Kinematic;
    rb->use_full_kinematic_contacts = true;
    o->AddComponent<BoxCollider2D>()->is_trigger = i % 2 == 0;
    moving.push_back(o->transform());
  }
  world.Step(1.0f / 60);
  float phase = 0;
  for (auto _ : state) {
    phase = -phase + 0.05f;
    // All bodies shift by the same amount, so the spacing that makes their contacts stays as
    // built.
    for (Transform* t : moving) t->Translate({phase, 0, 0});
    world.Step(1.0f / 60);
  }
}
BENCHMARK(BM_Step200Kinematic)->Unit(benchmark::kMicrosecond);

// The frame without physics, to read the step's own cost against.
void BM_EmptyFrameBaseline(benchmark::State& state) {
  World world;
  for (auto _ : state) world.Step(1.0f / 60);
}
BENCHMARK(BM_EmptyFrameBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
