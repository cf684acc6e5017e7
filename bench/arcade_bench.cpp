// The arcade scenes' hot paths. DuplicateRoadObject of a template with a
// sprite, two animation slots and a particle slot with its child (target:
// under 40 us per copy). A whole engine frame of the runner with 40 live
// copies crossing and the figure falling onto its floor, physics included and
// the camera not drawing (target: under 300 us per frame).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/object.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture2d.h"
#include "game/activities/template26_player.h"
#include "game/activities/template26_road_object.h"
#include "game/animation/scripted_animation_controller.h"
#include "game/animation/scripted_animation_kinds.h"
#include "game/objects/play_obj.h"
#include "game/particles/particle_preset_controller.h"
#include "game/templates/template26.h"
#include "kit/foundation/saved_data/saved_data.h"

namespace {

using game::PlayObjEvent;
using game::Template26RoadObject;

// Two benchmarks share this fixture, which sets up a hand-driven clock, a temporary data folder, a
// 1024 x 768 screen and a world with a disabled camera. Template() adds the source object that
// both benchmarks copy. One benchmark times only the copying and destroys the copies in batches
// with the timer stopped. The other hangs the game template on the camera object, adds a runner
// and 40 active copies, and times World::Step. Both step the world once before copying, so the
// source has been through a frame by then.
struct Scene {
  std::filesystem::path data;
  std::unique_ptr<engine::World> world;
  std::shared_ptr<engine::Sprite> sprite;

  Scene() {
    engine::Time::SetClock(std::make_shared<engine::ManualClock>());
    // The process id gives each running bench its own folder, so the removal in the destructor
    // cannot delete the data of another one.
    data = std::filesystem::temp_directory_path() /
           std::string("arcade_bench_").append(std::to_string(getpid()));
    std::filesystem::create_directories(data);
    engine::Application::SetPersistentDataPath(data.string());
    engine::Screen::SetResolution(1024, 768);
    world = std::make_unique<engine::World>();
    WimoWORKS::SavedData::Init();
    auto tex = engine::Texture2D::Create(64, 64);
    sprite = engine::Sprite::Create(tex, {0, 0, 64, 64}, {0.5f, 0.5f});
    engine::SceneObject* cam = engine::SceneObject::Create("camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -10});
    auto* c = cam->AddComponent<engine::Camera>();
    // Half the view height in units: 768 pixels / 2 / 100 pixels per unit = 3.84.
    c->orthographicSize = 3.84f;
    // Only the component is off. The object stays in the world, and BM_RunnerFrame40Copies looks
    // it up by name to hold Template26.
    c->SetEnabled(false);
  }
  ~Scene() {
    // The world goes down before the folder does, so anything written during shutdown is removed
    // with it.
    world->Shutdown();
    // The error_code overload does not throw on a file system error, which matters inside a
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
  }

  // A hidden template: sprite, two animation slots, a particle slot and its anchor.
  Template26RoadObject* Template(int angle, int speed) {
    engine::SceneObject* o = engine::SceneObject::Create("tmpl");
    o->AddComponent<engine::SpriteRenderer>()->sprite = sprite;
    auto* ac = o->AddComponent<game::ScriptedAnimationController>();
    // The element type of this list comes from the first entry alone. The second is a bare brace
    // pair, so std::pair must stay spelled out in front.
    for (auto [kw, key] :
         {std::pair{"_pulsate", PlayObjEvent::IDLE}, {"fade", PlayObjEvent::END}}) {
      std::shared_ptr<game::ScriptedAnimation> a =
          game::ScriptedAnimationKinds::CreateByKeyword(kw);
      a->settings()->SetKeyword(kw);
      ac->SetAnimation(key, a);
    }
    auto* pc = o->AddComponent<game::ParticlePresetController>();
    auto slot = std::make_shared<game::ParticleSlot>();
    slot->SetEventKey(PlayObjEvent::CORRECT);
    pc->AddSlot(slot);
    engine::SceneObject::Create("anchor", o->transform());
    o->AddComponent<game::PlayObj>();
    auto* r = o->AddComponent<Template26RoadObject>();
    r->angle = angle;
    r->speed = speed;
    return r;
  }
};

void BM_DuplicateRoadObject(benchmark::State& state) {
  Scene scene;
  Template26RoadObject* t = scene.Template(180, 40);
  scene.world->Step(1.0f / 60);
  std::vector<engine::SceneObject*> made;
  for (auto _ : state) {
    made.push_back(t->DuplicateRoadObject()->gameObject());
    // Destroying is kept out of the figure, and a batch of 256 keeps the world small while the
    // timer is stopped once per 256 copies instead of once per copy.
    if (made.size() == 256) {
      state.PauseTiming();
      for (engine::SceneObject* o : made) engine::DestroyImmediate(o);
      made.clear();
      state.ResumeTiming();
    }
  }
  // The loop can end in the middle of a batch, which leaves up to 255 copies here.
  for (engine::SceneObject* o : made) engine::DestroyImmediate(o);
}
BENCHMARK(BM_DuplicateRoadObject)->Unit(benchmark::kMicrosecond);

void BM_RunnerFrame40Copies(benchmark::State& state) {
  Scene scene;
  engine::SceneObject* cam = engine::SceneObject::Find("camera");
  auto* tmpl = cam->AddComponent<game::Template26>();
  // These three limits lie far beyond the time a run simulates, so timed changes do not disturb
  // the set of 40 copies.
  tmpl->gameTime = 1e9f;
  tmpl->addInterval = 1e9f;
  tmpl->roadObjTime = 1e9f;
  engine::SceneObject* fig = engine::SceneObject::Create("Runner");
  fig->transform()->SetPosition({-3, -2, 0});
  fig->AddComponent<engine::SpriteRenderer>()->sprite = scene.sprite;
  auto* body = fig->AddComponent<engine::Rigidbody2D>();
  body->body_type = engine::RigidbodyType2D::Kinematic;
  body->use_full_kinematic_contacts = true;
  fig->AddComponent<engine::BoxCollider2D>();
  fig->AddComponent<game::PlayObj>();
  auto* player = fig->AddComponent<game::Template26Player>();
  player->gravity = 40;
  player->jumpSpeed = 20;
  player->groundEnabled = true;
  // Slow copies: they stay on screen for the whole run.
  Template26RoadObject* t = scene.Template(180, 10);
  scene.world->Step(1.0f / 60);
  for (int i = 0; i < 40; ++i) {
    Template26RoadObject* copy = t->DuplicateRoadObject();
    copy->gameObject()->SetActive(true);
    tmpl->roadObjects.emplace_back(copy);
  }
  // The first frame of the new copies, with their Starts, stays outside the timing.
  scene.world->Step(1.0f / 60);
  for (auto _ : state) scene.world->Step(1.0f / 60);
  // A copy that left would make the later frames cheaper, and the result would no longer stand for
  // 40.
  if (tmpl->roadObjects.size() != 40) state.SkipWithError("copies left");
}
BENCHMARK(BM_RunnerFrame40Copies)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
