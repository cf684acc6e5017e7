// GenerateSmart of a 1000 x 1000 pixel composition on a 1920 x 1080 screen:
// two renders, read-back, alpha recovery, PNG and file. Target: under 50 ms.
// Its alpha recovery over the same pixels against a plain loop touching each
// pixel once (target: within 2x).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture2d.h"
#include "engine/render_hooks/render_hooks.h"
#include "game/objects/play_obj.h"
#include "game/templates/smart_object_generator_template45.h"
#include "kit/foundation/saved_data/saved_data.h"

namespace {

using Gen = game::SmartObjectGeneratorTemplate45;

// The cost of GenerateSmart is measured whole and then in parts: the PNG encoding alone and the
// alpha recovery alone, the latter beside a plain loop over the same pixels. The fixture prepares
// an empty data folder, a 1920 x 1080 screen, the render hooks and a 500 x 500 texture. Each pass
// of the whole run builds its objects and removes them with the timer stopped. After the last pass
// the written PNG is decoded, so the counters show whether a full-size picture really came out.
struct Setup {
  engine::World world;
  std::string data;
  std::shared_ptr<engine::Texture2D> art;
  Setup() {
    data = (std::filesystem::temp_directory_path() / "wimo_composed_image_bench").string();
    // The folder name is fixed, so files left by an interrupted run are cleared before use.
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    engine::Application::SetPersistentDataPath(data);
    engine::Screen::SetResolution(1920, 1080);
    WimoWORKS::SavedData::Init(true);
    engine::RenderHooks::Install();  // boxes sized from the sprites
    // 5 x 5 units drawn at the group's scale of 1: 1000 x 1000 pixels.
    art = engine::Texture2D::Create(500, 500);
    // Alpha follows x + y and wraps at 256, so it takes every value from 0 to 255. Pixel (200,
    // 100) has red 200, green 100 and alpha 300 % 256 = 44.
    for (int y = 0; y < 500; ++y)
      for (int x = 0; x < 500; ++x)
        art->SetPixel32(x, y, {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 90,
                               static_cast<uint8_t>((x + y) % 256)});
  }
  ~Setup() {
    engine::RenderHooks::Uninstall();
    std::filesystem::remove_all(data);
  }
};

void BM_GenerateSmart(benchmark::State& state) {
  Setup s;
  for (auto _ : state) {
    state.PauseTiming();
    auto* smart = engine::SceneObject::Create("smart_obj");
    smart->transform()->SetLocalScale({0.5f, 0.5f, 1});
    // This id ends up in the name of the file read after the loop, smartObj_12.png. The two must
    // change together.
    smart->AddComponent<game::PlayObj>()->imgID = 12;
    auto* drawn = engine::SceneObject::Create("drawn");
    drawn->AddComponent<engine::SpriteRenderer>()->sprite = engine::Sprite::Create(s.art);
    auto* holder = engine::SceneObject::Create("smart_obj_generator");
    auto* gen = holder->AddComponent<Gen>();
    state.ResumeTiming();
    gen->GenerateSmart(smart->GetComponent<game::PlayObj>(), {drawn});
    state.PauseTiming();
    // The bench does not create an object of this name; it is looked up after GenerateSmart and
    // removed so that the next pass starts without it.
    engine::DestroyImmediate(engine::SceneObject::Find("smartGenerator"));
    engine::DestroyImmediate(holder);
    engine::DestroyImmediate(smart);
    state.ResumeTiming();
  }
  const auto png = std::filesystem::path(s.data) / "smart" / "smartObj_12.png";
  // The value stays 0 if the file is missing, cannot be opened or does not decode. A full result
  // gives 1000 * 1000 = 1000000.
  state.counters["png_pixels"] = 0;
  if (auto bytes = std::filesystem::exists(png)) {
    (void)bytes;
    // The 2 x 2 size is only a start: the width and height are read after LoadImage has put the
    // picture in.
    auto t = engine::Texture2D::Create(2, 2);
    std::string content;
    content.resize(std::filesystem::file_size(png));
    FILE* f = std::fopen(png.c_str(), "rb");
    if (f) {
      // A short read trims the buffer to the bytes that really arrived.
      content.resize(std::fread(content.data(), 1, content.size(), f));
      std::fclose(f);
    }
    if (t->LoadImage(content)) state.counters["png_pixels"] = t->width() * t->height();
  }
  state.counters["png_bytes"] = std::filesystem::exists(png) ? std::filesystem::file_size(png) : 0;
}
BENCHMARK(BM_GenerateSmart)->Unit(benchmark::kMillisecond);

// The PNG of the same 1000 x 1000 result alone, the share of the encoder.
void BM_EncodeResultPng(benchmark::State& state) {
  auto t = engine::Texture2D::Create(1000, 1000);
  // Halving x and y repeats each texel of the 500 x 500 art as a 2 x 2 block, the way the doubled
  // composition shows it.
  for (int y = 0; y < 1000; ++y)
    for (int x = 0; x < 1000; ++x)
      t->SetPixel32(x, y, {static_cast<uint8_t>(x / 2), static_cast<uint8_t>(y / 2), 90,
                           static_cast<uint8_t>((x / 2 + y / 2) % 256)});
  for (auto _ : state) benchmark::DoNotOptimize(t->EncodeToPNG());
}
BENCHMARK(BM_EncodeResultPng)->Unit(benchmark::kMillisecond);

// Makes the picture of one translucent layer over black or over white. For i = 100 alpha is 100
// and red is 100 * 100 / 255 = 39 over black, 39 + 155 = 194 over white; the difference of 155 is
// 255 - alpha, which is what the recovery works from. The scaled red is at most alpha, so adding
// 255 - alpha cannot pass 255.
std::vector<engine::Color32> Renders(bool white) {
  std::vector<engine::Color32> out(1000 * 1000);
  for (size_t i = 0; i < out.size(); ++i) {
    const uint8_t a = static_cast<uint8_t>(i % 256);
    const uint8_t over = white ? static_cast<uint8_t>(255 - a) : 0;
    out[i] = {static_cast<uint8_t>((i % 200) * a / 255 + over), over, over, 255};
  }
  return out;
}

void BM_AlphaRecovery(benchmark::State& state) {
  const auto black = Renders(false), white = Renders(true);
  std::vector<engine::Color32> out(black.size());
  for (auto _ : state) {
    Gen::RecoverAlpha(black.data(), white.data(), out.data(), out.size());
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_AlphaRecovery)->Unit(benchmark::kMicrosecond);

// Each pixel read from both renders and one written, with one division.
void BM_PlainPixelLoop(benchmark::State& state) {
  const auto black = Renders(false), white = Renders(true);
  std::vector<engine::Color32> out(black.size());
  for (auto _ : state) {
    for (size_t i = 0; i < out.size(); ++i) {
      // Alpha from 0 to 1: for the reds 39 and 194 this is -155 / 255 + 1, about 0.39.
      const float a = (black[i].r - white[i].r) / 255.0f + 1;
      // Adding 1 keeps the divisor between 1 and 2, so a fully clear pixel does not divide by
      // zero. The loop is a yardstick for cost, and its colours are not a recovered picture.
      const uint8_t v = static_cast<uint8_t>(black[i].g / (a + 1));
      out[i] = {black[i].r, v, black[i].b, static_cast<uint8_t>(a * 255)};
    }
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_PlainPixelLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
