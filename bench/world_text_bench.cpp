// World text drawn by a camera on a 1024 x 768 screen (cleared once to an
// opaque colour, then not, so only the labels are timed): 20 labels whose texts stay as they
// are (target: no glyph rasterised, no layout, under 100 us a frame), and one
// counter label whose six-digit number changes every frame (layout and draw
// under 30 us).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/rasterizer.h"
#include "engine/ui/font.h"
#include "engine/ui/world_text.h"

namespace {

using namespace engine;

struct TextScene {
  std::unique_ptr<World> world;
  Camera* cam = nullptr;
  std::vector<WorldText*> labels;
  explicit TextScene(int count) {
    Screen::SetResolution(1024, 768);
    world = std::make_unique<World>();
    SceneObject* c = SceneObject::Create("camera");
    c->transform()->SetPosition({0, 0, -10});
    cam = c->AddComponent<Camera>();
    cam->orthographicSize = 3.84f;
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0.9f, 0.8f, 0.5f, 1);
    for (int i = 0; i < count; ++i) {
      SceneObject* o = SceneObject::Create("label" + std::to_string(i));
      o->transform()->SetPosition({-4 + 4.0f * float(i % 3), 3 - 0.35f * float(i), 0});
      auto* t = o->AddComponent<WorldText>();
      t->text = std::to_string(100000 + 7 * i);
      t->fontSize = 48;
      t->characterSize = 0.012f;
      t->color = Color(0, 0, 0, 1);
      labels.push_back(t);
    }
    cam->Render();  // lays out and rasterises the glyphs once
    cam->clearFlags = CameraClearFlags::Nothing;
  }
  ~TextScene() { world->Shutdown(); }
};

void BM_UnchangedLabelsDraw(benchmark::State& state) {
  TextScene s(20);
  const uint64_t glyphs = Font::glyphsRasterized();
  int layouts = 0, runs = 0;
  for (WorldText* t : s.labels) {
    layouts -= t->layoutCount();
    runs -= t->runDrawCount();
  }
  Rasterizer::stats() = {};
  for (auto _ : state) s.cam->Render();
  state.counters["px_per_frame"] = double(Rasterizer::stats().pixels) / double(state.iterations());
  for (WorldText* t : s.labels) {
    layouts += t->layoutCount();
    runs += t->runDrawCount();
  }
  state.counters["run_redraws"] = runs;
  state.counters["glyphs_rasterized"] = double(Font::glyphsRasterized() - glyphs);
  state.counters["relayouts"] = layouts;
}
BENCHMARK(BM_UnchangedLabelsDraw)->Unit(benchmark::kMicrosecond);

void BM_CountingLabelLayoutAndDraw(benchmark::State& state) {
  TextScene s(1);
  int value = 100000;
  for (auto _ : state) {
    s.labels[0]->text = std::to_string(value);
    value = value == 999999 ? 100000 : value + 1;
    s.cam->Render();
  }
  state.counters["relayouts"] = s.labels[0]->layoutCount();
}
BENCHMARK(BM_CountingLabelLayoutAndDraw)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
