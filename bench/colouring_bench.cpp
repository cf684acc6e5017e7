// One painted frame of the colouring layer on a 1024 x 1024 picture: read
// every pixel, stamp a segment of 34 discs of radius 10 (100 pixels), write
// the pixels back and upload once. Target: under 3 ms. Baseline: the same
// frame's two pixel copies alone.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture2d.h"
#include "game/activities/template44_layer.h"

namespace {

constexpr int kSize = 1024;

struct Picture {
  engine::World world;
  game::Template44Layer* layer = nullptr;
  Picture() {
    auto t = engine::Texture2D::Create(kSize, kSize);
    t->Fill({120, 160, 200, 255});
    auto* o = engine::SceneObject::Create("picture");
    o->AddComponent<engine::SpriteRenderer>()->sprite = engine::Sprite::Create(t);
    layer = o->AddComponent<game::Template44Layer>();
    layer->Start();
    layer->SetColor({1, 0, 0, 1});
    layer->brushWidth = 10;
  }
};

void BM_PaintedFrame(benchmark::State& state) {
  Picture p;
  // World units of pixels 412 and 512 on the middle row (100 pixels per unit).
  const float a = (412 - kSize / 2) / 100.0f, b = 0;
  bool forth = true;
  for (auto _ : state) {
    p.layer->previous_drag_position = {forth ? 412.0f : 512.0f, 512};
    p.layer->PaintWithPenBrush({forth ? b : a, 0});
    forth = !forth;
    benchmark::DoNotOptimize(p.layer->drawableTexture->data());
  }
  state.counters["discs"] = 34;
}
BENCHMARK(BM_PaintedFrame)->Unit(benchmark::kMicrosecond);

void BM_FramePixelCopies(benchmark::State& state) {
  Picture p;
  std::vector<engine::Color32> pixels(static_cast<size_t>(kSize) * kSize);
  for (auto _ : state) {
    std::memcpy(pixels.data(), p.layer->drawableTexture->data(), pixels.size() * sizeof(pixels[0]));
    benchmark::ClobberMemory();
    std::memcpy(p.layer->drawableTexture->mutableData(), pixels.data(),
                pixels.size() * sizeof(pixels[0]));
    p.layer->drawableTexture->Apply();
  }
}
BENCHMARK(BM_FramePixelCopies)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
