// The rasterizer against plain baselines in the same run:
// - a full-screen opaque sprite against memcpy of the same bytes,
// - an alpha-blended full-screen sprite against pixman's OVER composite,
// - a 512x384 background scaled bilinear to the whole screen against pixman's
//   bilinear scaled OVER of the same images,
// - a busy frame (that background, 300 sprites of 64x64, 500 particles drawn
//   by the particle system),
// - PNG encoding against libpng at its default settings.

#include <benchmark/benchmark.h>
#include <pixman.h>
#include <png.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/png_codec.h"
#include "engine/render/rasterizer.h"
#include "engine/render/span_cache.h"
#include "engine/render/sprite_renderer.h"

namespace {

using namespace engine;

constexpr int kW = 1024, kH = 768;

// A camera framing a kW x kH target 1:1 (1 unit = 100 px).
struct Scene {
  World world;
  std::shared_ptr<RenderTexture> target = RenderTexture::Create(kW, kH);
  Camera* cam = nullptr;
  Scene() {
    auto* o = SceneObject::Create("cam");
    o->transform()->SetPosition({0, 0, -10});
    cam = o->AddComponent<Camera>();
    cam->orthographicSize = kH / 200.0f;
    cam->targetTexture = target;
    cam->backgroundColor = Color(0.2f, 0.3f, 0.4f, 1);
    target->Fill({50, 80, 100, 255});
  }
  SpriteRenderer* Add(std::shared_ptr<Texture2D> tex, Vector3 pos, int order = 0) {
    auto* o = SceneObject::Create("s");
    o->transform()->SetPosition(pos);
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = Sprite::Create(std::move(tex));
    r->sortingOrder = order;
    return r;
  }
};

std::shared_ptr<Texture2D> Picture(int w, int h, bool alpha) {
  auto t = Texture2D::Create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t a = alpha ? uint8_t((x * 3 + y) & 255) : 255;
      t->mutableData()[size_t(y) * w + x] = {uint8_t(x), uint8_t(y), uint8_t(x ^ y), a};
    }
  t->Apply();
  return t;
}

void BM_MemcpyScreen(benchmark::State& state) {
  std::vector<Color32> a(size_t(kW) * kH, Color32{1, 2, 3, 255}), b(a.size());
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size() * sizeof(Color32));
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(a.size() * 4));
}
BENCHMARK(BM_MemcpyScreen)->Unit(benchmark::kMicrosecond);

// A camera's clear to its background colour, nothing drawn.
void BM_ClearScreen(benchmark::State& state) {
  Scene s;
  for (auto _ : state) {
    s.cam->Render();
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kW * kH * 4);
}
BENCHMARK(BM_ClearScreen)->Unit(benchmark::kMicrosecond);

void BM_OpaqueSpriteBlit(benchmark::State& state) {
  Scene s;
  s.cam->clearFlags = CameraClearFlags::Nothing;
  s.Add(Picture(kW, kH, false), {0, 0, 0});
  for (auto _ : state) {
    s.cam->Render();
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kW * kH * 4);
}
BENCHMARK(BM_OpaqueSpriteBlit)->Unit(benchmark::kMicrosecond);

void BM_PixmanOverScreen(benchmark::State& state) {
  // pixman works on premultiplied ARGB: premultiply the same picture once.
  auto pic = Picture(kW, kH, true);
  std::vector<uint32_t> src(size_t(kW) * kH), dst(size_t(kW) * kH, 0xff325064u);
  for (size_t i = 0; i < src.size(); ++i) {
    Color32 c = pic->data()[i];
    auto pm = [&](uint8_t v) { return uint32_t((v * c.a + 127) / 255); };
    src[i] = (uint32_t(c.a) << 24) | (pm(c.r) << 16) | (pm(c.g) << 8) | pm(c.b);
  }
  pixman_image_t* s = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, src.data(), kW * 4);
  pixman_image_t* d = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, dst.data(), kW * 4);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, s, nullptr, d, 0, 0, 0, 0, 0, 0, kW, kH);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(s);
  pixman_image_unref(d);
  state.SetBytesProcessed(int64_t(state.iterations()) * kW * kH * 4);
}
BENCHMARK(BM_PixmanOverScreen)->Unit(benchmark::kMicrosecond);

void BM_AlphaSpriteOverScreen(benchmark::State& state) {
  Scene s;
  s.cam->clearFlags = CameraClearFlags::Nothing;
  s.Add(Picture(kW, kH, true), {0, 0, 0});
  for (auto _ : state) {
    s.cam->Render();
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kW * kH * 4);
}
BENCHMARK(BM_AlphaSpriteOverScreen)->Unit(benchmark::kMicrosecond);

// The demo's background: 512x384, drawn at twice its size over the screen.
constexpr int kBgW = 512, kBgH = 384;

SpriteRenderer* AddBackground(Scene& s, int order) {
  auto* r = s.Add(Picture(kBgW, kBgH, false), {0, 0, 0}, order);
  r->transform()->SetLocalScale({2, 2, 1});
  return r;
}

void BM_ScaledBackgroundBilinear(benchmark::State& state) {
  Scene s;
  s.cam->clearFlags = CameraClearFlags::Nothing;
  AddBackground(s, 0);
  for (auto _ : state) {
    s.cam->Render();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kW * kH);
}
BENCHMARK(BM_ScaledBackgroundBilinear)->Unit(benchmark::kMicrosecond);

void BM_PixmanBilinearScaledOver(benchmark::State& state) {
  auto pic = Picture(kBgW, kBgH, false);
  std::vector<uint32_t> src(size_t(kBgW) * kBgH), dst(size_t(kW) * kH, 0xff325064u);
  for (size_t i = 0; i < src.size(); ++i) {
    Color32 c = pic->data()[i];
    src[i] = (uint32_t(c.a) << 24) | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
  }
  pixman_image_t* sp = pixman_image_create_bits(PIXMAN_a8r8g8b8, kBgW, kBgH, src.data(), kBgW * 4);
  pixman_image_t* d = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, dst.data(), kW * 4);
  pixman_transform_t t;
  pixman_transform_init_scale(&t, pixman_double_to_fixed(0.5), pixman_double_to_fixed(0.5));
  pixman_image_set_transform(sp, &t);
  pixman_image_set_filter(sp, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  pixman_image_set_repeat(sp, PIXMAN_REPEAT_PAD);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, sp, nullptr, d, 0, 0, 0, 0, 0, 0, kW, kH);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(sp);
  pixman_image_unref(d);
  state.SetItemsProcessed(int64_t(state.iterations()) * kW * kH);
}
BENCHMARK(BM_PixmanBilinearScaledOver)->Unit(benchmark::kMicrosecond);

// The background with nothing kept between frames (as for a sprite that
// moves): the resampling itself.
void BM_ScaledBackgroundBilinearNothingKept(benchmark::State& state) {
  raster::SetSpanCacheBudget(0);
  BM_ScaledBackgroundBilinear(state);
  raster::ResetSpanCache();
}
BENCHMARK(BM_ScaledBackgroundBilinearNothingKept)->Unit(benchmark::kMicrosecond);

// A 2048x1536 picture shrunk to the screen, opaque (0) or with alpha (1),
// with nothing kept (0) or kept between frames (1).
void BM_ShrunkPictureBilinear(benchmark::State& state) {
  const bool alpha = state.range(0) != 0, kept = state.range(1) != 0;
  if (!kept) raster::SetSpanCacheBudget(0);
  Scene s;
  s.cam->clearFlags = CameraClearFlags::Nothing;
  s.Add(Picture(2 * kW, 2 * kH, alpha), {0, 0, 0})->transform()->SetLocalScale({0.5f, 0.5f, 1});
  for (auto _ : state) {
    s.cam->Render();
    benchmark::ClobberMemory();
  }
  raster::ResetSpanCache();
  state.SetItemsProcessed(int64_t(state.iterations()) * kW * kH);
}
BENCHMARK(BM_ShrunkPictureBilinear)
    ->ArgNames({"alpha", "kept"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

// A soft disc: opaque centre, blended rim, transparent corners.
std::shared_ptr<Texture2D> Disc(int size, Color32 c) {
  auto t = Texture2D::Create(size, size);
  const float r = size / 2.0f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float dx = x + 0.5f - r, dy = y + 0.5f - r;
      float d = std::sqrt(dx * dx + dy * dy);
      float a = std::clamp(r - d, 0.0f, 1.0f) * (d < r * 0.7f ? 1.0f : 0.8f);
      Color32 p = c;
      p.a = uint8_t(a * 255);
      t->mutableData()[size_t(y) * size + x] = p;
    }
  t->Apply();
  return t;
}

// 500 particles of 16 px over the screen, each in its own colour, emitted
// in one frame and kept still.
ParticleSystem* AddStillParticles(Scene& s) {
  auto* po = SceneObject::Create("particles");
  auto* ps = po->AddComponent<ParticleSystem>();
  ps->main.maxParticles = 500;
  ps->main.startLifetime = 1e6f;
  ps->main.startSpeed.constant = 0;
  ps->main.startSize.constant = 0.16f;
  ps->main.startColor.mode = ParticleSystem::GradientMode::Gradient;
  ps->main.startColor.gradient.SetKeys({{{1, 0.2f, 0.2f}, 0}, {{0.2f, 0.4f, 1}, 1}}, {{0.8f, 0}});
  ps->shape.scale = {10, 7.6f, 1};
  ps->emission_rate = 500 * 60;
  ps->material->SetMainTexture(Disc(32, {255, 255, 255, 255}));
  ps->sortingOrder = 5;
  ps->Play();
  s.world.Step(1.0f / 60.0f);
  ps->Stop();
  return ps;
}

// The busy frame's 300 discs of 64 px in six colours, on whole pixels, one
// in ten at half alpha.
void AddBusyDiscs(Scene& s) {
  Random::InitState(7);
  std::vector<std::shared_ptr<Texture2D>> discs;
  for (int i = 0; i < 6; ++i)
    discs.push_back(Disc(64, {uint8_t(40 * i), uint8_t(255 - 30 * i), 128, 255}));
  for (int i = 0; i < 300; ++i) {
    // Whole pixels, as sprites of a 2D scene mostly sit.
    float x = float(Random::Range(-480, 480)) / 100.0f,
          y = float(Random::Range(-350, 350)) / 100.0f;
    auto* r = s.Add(discs[i % discs.size()], {x, y, 0}, i % 5);
    if (i % 10 == 0) r->color = Color(1, 1, 1, 0.5f);
  }
}

void BM_BusyFrame(benchmark::State& state) {
  Scene s;
  AddBackground(s, -1);
  AddBusyDiscs(s);
  auto* ps = AddStillParticles(s);
  Rasterizer::stats() = {};
  for (auto _ : state) {
    s.cam->Render();
    benchmark::ClobberMemory();
  }
  state.counters["particles"] = ps->particleCount();
  state.counters["px_per_frame"] = double(Rasterizer::stats().pixels) / double(state.iterations());
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMillisecond);

// The busy frame without its particles: the background and the discs.
void BM_BusyFrameWithoutParticles(benchmark::State& state) {
  Scene s;
  AddBackground(s, -1);
  AddBusyDiscs(s);
  for (auto _ : state) {
    s.cam->Render();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BusyFrameWithoutParticles)->Unit(benchmark::kMicrosecond);

// The busy frame's particles alone, over an opaque screen left as it is.
void BM_StillParticles(benchmark::State& state) {
  Scene s;
  s.cam->clearFlags = CameraClearFlags::Nothing;
  Random::InitState(7);
  AddStillParticles(s);
  for (auto _ : state) {
    s.cam->Render();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_StillParticles)->Unit(benchmark::kMicrosecond);

// Brush stamps: 60 opaque 128-px textures shrunk to about 30 px, turned (the
// gathered path) or not (short rows drawn together), over a still screen.
void BM_ShrunkStamps(benchmark::State& state) {
  const bool turned = state.range(0) != 0;
  Scene s;
  s.cam->clearFlags = CameraClearFlags::Nothing;
  auto stamp = Picture(128, 128, false);
  Random::InitState(11);
  for (int i = 0; i < 60; ++i) {
    const float x = float(Random::Range(-450, 450)) / 100.0f + 0.37f,
                y = float(Random::Range(-330, 330)) / 100.0f + 0.21f;
    auto* t = s.Add(stamp, {x, y, 0})->transform();
    t->SetLocalScale({0.235f, 0.235f, 1});
    if (turned) t->SetLocalEulerAngles({0, 0, float(Random::Range(5, 85))});
  }
  for (auto _ : state) {
    s.cam->Render();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ShrunkStamps)->ArgNames({"turned"})->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A 1536x1536 picture like a composed image: shapes, gradients, a transparent margin.
const std::shared_ptr<Texture2D>& PngPicture() {
  static std::shared_ptr<Texture2D> t = [] {
    const int n = 1536;
    auto p = Texture2D::Create(n, n);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        Color32 c{0, 0, 0, 0};
        int dx = x - n / 2, dy = y - n / 2;
        if (dx * dx + dy * dy < 600 * 600) c = {uint8_t(x / 6), uint8_t(y / 6), 180, 255};
        if (x > 300 && x < 700 && y > 200 && y < 1300) c = {230, 60, uint8_t(y / 6), 255};
        if (((x / 64) + (y / 64)) % 7 == 0 && c.a) c = {255, 255, 255, 200};
        p->mutableData()[size_t(y) * n + x] = c;
      }
    return p;
  }();
  return t;
}

void BM_PngEncodeSpng(benchmark::State& state) {
  const auto& p = PngPicture();
  size_t bytes = 0;
  for (auto _ : state) {
    std::string png = PngCodec::Encode(p->width(), p->height(), p->data());
    bytes = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["png_bytes"] = double(bytes);
}
BENCHMARK(BM_PngEncodeSpng)->Unit(benchmark::kMillisecond);

void BM_PngEncodeLibpng(benchmark::State& state) {
  const auto& p = PngPicture();
  size_t bytes = 0;
  for (auto _ : state) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &out,
        [](png_structp pp, png_bytep data, png_size_t len) {
          static_cast<std::string*>(png_get_io_ptr(pp))->append(reinterpret_cast<char*>(data), len);
        },
        nullptr);
    png_set_IHDR(png, info, p->width(), p->height(), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = p->height() - 1; y >= 0; --y)
      png_write_row(png, reinterpret_cast<png_const_bytep>(p->Row(y)));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["png_bytes"] = double(bytes);
}
BENCHMARK(BM_PngEncodeLibpng)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
