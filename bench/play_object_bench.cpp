// The per-frame work of the play objects of a busy scene: 300 objects, each
// with an animation controller of 3 playing slots, applying their pose
// (controller first, then base pose plus offsets to the transform) and
// running the press spring; every other object is a held button. One frame
// per iteration. Target: under 200 us per frame.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/animation/animation_kind_table.h"
#include "game/animation/scripted_animation_controller.h"
#include "game/objects/play_obj.h"

namespace {

using game::PlayObj;
using Event = PlayObj::Event;

void BM_PoseAndSpring300(benchmark::State& state) {
  engine::Time::SetClock(std::make_shared<engine::ManualClock>());
  // Play objects read saved data at their first frame: keep its files out of
  // the working folder.
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("play_object_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(data);
  engine::Application::SetPersistentDataPath(data.string());
  engine::World world;
  constexpr std::array<std::string_view, 8> kKinds = {"bounce", "rotate",      "scale", "swing",
                                                      "wave",   "slide_float", "jump",  "_pulsate"};
  constexpr std::array<Event, 3> kKeys = {Event::IDLE, Event::CLICK, Event::INTERACTIVE};
  std::vector<PlayObj*> objects;
  int n = 0;
  for (int i = 0; i < 300; ++i) {
    engine::SceneObject* o = engine::SceneObject::Create(i % 2 ? "btn_" + std::to_string(i)
                                                               : "obj_" + std::to_string(i));
    o->transform()->SetPosition({static_cast<float>(i % 20), static_cast<float>(i / 20), 0});
    auto* c = o->AddComponent<game::ScriptedAnimationController>();
    for (Event key : kKeys) {
      std::shared_ptr<game::ScriptedAnimation> a =
          game::AnimationKindTable::Create(kKinds[n++ % kKinds.size()]);
      a->settings()->m_repeat = 0;  // endless: every slot keeps playing
      a->settings()->m_direction = {1, 0.5f};
      a->settings()->m_scale = {0.1f, 0.1f};
      c->SetAnimation(key, a);
    }
    objects.push_back(o->AddComponent<PlayObj>());
  }
  world.Step(1.0f / 60);  // first frames: poses read, START and IDLE fired
  for (PlayObj* p : objects) {
    p->TriggerEvent(Event::CLICK);
    p->TriggerEvent(Event::INTERACTIVE);
    if (p->isButton) p->OnPointerDown();  // held: the spring is moving or settled low
  }
  world.Step(1.0f / 60);
  for (auto _ : state) {
    for (PlayObj* p : objects) p->Update();      // pose
    for (PlayObj* p : objects) p->LateUpdate();  // press spring
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(objects.size()));
  world.Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
}
BENCHMARK(BM_PoseAndSpring300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
