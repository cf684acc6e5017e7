// The reveal layers' per-frame cost at a picture size N x N:
// - DrawLayerFrame: one world frame with a moving tool (a disc and a bar a
//   frame, about 12 stamps alive): brush render, completion render, one
//   block; compare with MemcpyFrame (one RGBA frame of the picture's size);
//   BrushRender is the brush camera's share (the stamps alive) on its own;
//   both count the pixels the rasterizer shades per iteration;
// - CompletionRender against RevealLoop (the same reveal arithmetic as a
//   plain loop over the same pixels); SilhouetteRender is the scratch
//   layer's completion render with the silhouette switch on;
// - StampMadeAndDestroyed: one stamp copied from its prefab and destroyed;
// - EraseLayerFrame: one world frame of a scratch layer with a moving tool;
// - DrawLayerFrameReadBack: DrawLayerFrame with a whole read-back of the
//   completion view (Texture2D::ReadPixels) added, which the layer itself
//   does not need: its block test reads the view where it is;
//   DrawLayerFrameReadBackRows reads back only the rows the frame's render
//   changed (RenderTexture::RowsChangedSince), keeping the same copy.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/file_util.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/physics_types.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/rasterizer.h"
#include "engine/render/render_texture.h"
#include "engine/render/render_types.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture2d.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/resources.h"
#include "game/activities/draw_layer.h"
#include "game/activities/erase_layer.h"
#include "game/activities/reveal_brush.h"
#include "game/activities/tool.h"
#include "game/objects/play_obj.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

constexpr float kDt = 1.0f / 60.0f;
std::string g_assets;

void Write(const std::string& rel, const std::string& bytes) {
  const std::string path = g_assets + "/" + rel;
  files::CreateDirectories(files::ParentPath(path));
  files::WriteFileAtomic(path, bytes);
}

std::string Png(int w, int h, Color32 c) {
  auto t = Texture2D::Create(w, h);
  t->Fill(c);
  return t->EncodeToPNG();
}

void WriteAssets() {
  Write("disc.png", Png(128, 128, {255, 255, 255, 255}));
  Write("paint.mat", R"({"shader": "Custom/StampPaint"})");
  Write("erase.mat", R"({"shader": "Custom/StampErase"})");
  for (const char* n : {"disc", "bar"})
    Write(std::string(n) + ".prefab", std::string(R"({"name": ")") + n +
                                          R"(", "layer": "Draw", "components": [
        {"type": "SpriteRenderer", "fields": {"sprite": "disc.png", "material": "paint.mat"}}]})");
}

Camera* MakeCamera(const char* name, int mask, Color bg, bool active = true) {
  SceneObject* o = SceneObject::Create(name);
  Camera* c = o->AddComponent<Camera>();
  c->cullingMask = mask;
  c->backgroundColor = bg;
  o->SetActive(active);
  return c;
}

std::shared_ptr<Texture2D> Picture(int n) {
  auto t = Texture2D::Create(n, n);
  t->Fill({0, 160, 0, 255});
  return t;
}

game::Tool* MakeTool() {
  SceneObject* o = SceneObject::Create("tool");
  o->AddComponent<game::PlayObj>();
  game::Tool* t = o->AddComponent<game::Tool>();
  t->toolScale = 0.3f;
  return t;
}

void MoveTool(game::Tool* t, int frame, float span) {
  // Back and forth along a row, a step each frame.
  const float x = -span / 2 + span * static_cast<float>(frame % 40) / 40.0f;
  const Vector3 p{x, 0.05f * static_cast<float>(frame % 7), -1};
  if (t->playObj) t->playObj->SetPosition(p);
  t->transform()->SetPosition(p);
  t->active = true;
  t->disabled = true;
}

struct Scene {
  World world;
  game::Tool* tool = nullptr;
  game::DrawLayer* draw = nullptr;
  game::EraseLayer* erase = nullptr;
  float span = 1;
  int frame = 0;
  void Step() {
    MoveTool(tool, frame++, span);
    world.Step(kDt);
  }
};

std::unique_ptr<Scene> MakeDrawScene(int n) {
  auto s = std::make_unique<Scene>();
  auto pic = SceneObject::Create("picture");
  pic->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(Picture(n));
  pic->AddComponent<game::PlayObj>();
  SceneObject* o = SceneObject::Create("layer");
  o->AddComponent<MeshFilter>()->mesh = Mesh::Quad();
  o->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create("Custom/Reveal"));
  game::DrawLayer* l = o->AddComponent<game::DrawLayer>();
  l->referenceSprite = pic;
  l->cam = MakeCamera("brush", 0, {0, 0, 0, 0}, false);
  l->completionCamera = MakeCamera("done", 256, {0, 0, 0, 0});
  l->prefabDrawCircle = l->prefabEraseCircle = Resources::LoadAsset<Prefab>("disc.prefab");
  l->prefabDrawRect = l->prefabEraseRect = Resources::LoadAsset<Prefab>("bar.prefab");
  s->draw = l;
  s->tool = MakeTool();
  s->span = n / 100.0f;
  for (int i = 0; i < 20; ++i) s->Step();
  return s;
}

std::unique_ptr<Scene> MakeEraseScene(int n) {
  auto s = std::make_unique<Scene>();
  auto cover = SceneObject::Create("cover");
  cover->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(Picture(n));
  SceneObject* o = SceneObject::Create("layer");
  o->AddComponent<MeshFilter>()->mesh = Mesh::Quad();
  o->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create("Custom/Cover"));
  s->tool = MakeTool();
  game::EraseLayer* l = o->AddComponent<game::EraseLayer>();
  l->referenceSprite = cover;
  l->eraseCamera = MakeCamera("brush", 512, {0, 0, 0, 0});
  l->completionCamera = MakeCamera("done", 256, {0, 0, 0, 1});
  l->completionCamera->silhouette = true;
  l->prefabDrawCircle = Resources::LoadAsset<Prefab>("disc.prefab");
  l->prefabDrawRect = Resources::LoadAsset<Prefab>("bar.prefab");
  s->erase = l;
  s->span = n / 100.0f;
  for (int i = 0; i < 20; ++i) s->Step();
  return s;
}

void MemcpyFrame(benchmark::State& state) {
  const size_t bytes = static_cast<size_t>(state.range(0)) * state.range(0) * 4;
  std::vector<uint8_t> a(bytes, 1), b(bytes);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), bytes);
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
}

// Pixels the rasterizer shades per iteration, as a counter of the run.
void CountPixels(benchmark::State& state, uint64_t before) {
  const double frames = static_cast<double>(state.iterations());
  state.counters["pixels"] = static_cast<double>(Rasterizer::stats().pixels - before) / frames;
}

void DrawLayerFrame(benchmark::State& state) {
  auto s = MakeDrawScene(static_cast<int>(state.range(0)));
  const uint64_t before = Rasterizer::stats().pixels;
  for (auto _ : state) s->Step();
  CountPixels(state, before);
  s->world.Shutdown();
}

void DrawLayerFrameReadBack(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto s = MakeDrawScene(n);
  auto copy = Texture2D::Create(n, n);
  const auto& view = s->draw->completionTexture;
  for (auto _ : state) {
    s->Step();
    RenderTexture::SetActive(view);
    copy->ReadPixels(Rect(0, 0, float(n), float(n)), 0, 0);
    RenderTexture::SetActive(nullptr);
    benchmark::DoNotOptimize(copy->data());
  }
  s->world.Shutdown();
}

void DrawLayerFrameReadBackRows(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto s = MakeDrawScene(n);
  auto copy = Texture2D::Create(n, n);
  const auto& view = s->draw->completionTexture;
  uint64_t seen = 0;
  for (auto _ : state) {
    s->Step();
    int y0 = 0, y1 = n;
    if (!view->RowsChangedSince(seen, &y0, &y1)) y0 = 0, y1 = n;
    RenderTexture::SetActive(view);
    if (y0 < y1) copy->ReadPixels(Rect(0, float(y0), float(n), float(y1 - y0)), 0, y0);
    RenderTexture::SetActive(nullptr);
    seen = view->version();
    benchmark::DoNotOptimize(copy->data());
  }
  s->world.Shutdown();
}

// The brush camera alone, drawing the stamps alive (about 12) into the mask.
void BrushRender(benchmark::State& state) {
  auto s = MakeDrawScene(static_cast<int>(state.range(0)));
  Camera* c = s->draw->cam.get();
  const uint64_t before = Rasterizer::stats().pixels;
  for (auto _ : state) c->Render();
  CountPixels(state, before);
  s->world.Shutdown();
}

void CompletionRender(benchmark::State& state) {
  auto s = MakeDrawScene(static_cast<int>(state.range(0)));
  Camera* c = s->draw->completionCamera.get();
  for (auto _ : state) c->Render();
  s->world.Shutdown();
}

// The reveal arithmetic of the layer's shader as a plain loop: picture
// colour with its alpha times the mask's alpha, laid over the target.
void RevealLoop(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0)) * state.range(0);
  std::vector<Color32> picture(n, {0, 160, 0, 255}), mask(n, {255, 255, 255, 128}), out(n);
  for (auto _ : state) {
    for (size_t i = 0; i < n; ++i) {
      Color32 c = picture[i];
      const uint32_t a = (c.a * mask[i].a + 127) / 255;
      Color32& d = out[i];
      const uint32_t inv = 255 - a;
      d.r = static_cast<uint8_t>((c.r * a + d.r * inv + 127) / 255);
      d.g = static_cast<uint8_t>((c.g * a + d.g * inv + 127) / 255);
      d.b = static_cast<uint8_t>((c.b * a + d.b * inv + 127) / 255);
      d.a = static_cast<uint8_t>(a + (d.a * inv + 127) / 255);
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}

void SilhouetteRender(benchmark::State& state) {
  auto s = MakeEraseScene(static_cast<int>(state.range(0)));
  Camera* c = s->erase->completionCamera.get();
  c->silhouette = state.range(1) != 0;
  for (auto _ : state) c->Render();
  s->world.Shutdown();
}

void StampMadeAndDestroyed(benchmark::State& state) {
  World world;
  auto prefab = Resources::LoadAsset<Prefab>("disc.prefab");
  const game::reveal::Stamp stamp = game::reveal::Disc({0.2f, 0.1f}, 30, 128);
  for (auto _ : state) {
    SceneObject* o = Instantiate(*prefab, stamp.position, Quaternion::identity());
    o->transform()->SetLocalScale(stamp.scale);
    DestroyImmediate(o);
  }
  world.Shutdown();
}

void EraseLayerFrame(benchmark::State& state) {
  auto s = MakeEraseScene(static_cast<int>(state.range(0)));
  for (auto _ : state) s->Step();
  s->world.Shutdown();
}

}  // namespace

BENCHMARK(MemcpyFrame)->Arg(512)->Arg(1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(DrawLayerFrame)->Arg(512)->Arg(1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(DrawLayerFrameReadBack)->Arg(512)->Unit(benchmark::kMicrosecond);
BENCHMARK(DrawLayerFrameReadBackRows)->Arg(512)->Unit(benchmark::kMicrosecond);
BENCHMARK(BrushRender)->Arg(512)->Arg(1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(CompletionRender)->Arg(512)->Arg(1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(RevealLoop)->Arg(512)->Arg(1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(SilhouetteRender)->Args({512, 0})->Args({512, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK(StampMadeAndDestroyed)->Unit(benchmark::kMicrosecond);
BENCHMARK(EraseLayerFrame)->Arg(512)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const fs::path root =
      fs::temp_directory_path() / ("wimo_reveal_bench_" + std::to_string(getpid()));
  g_assets = root.string();
  fs::create_directories(root);
  Application::SetPersistentDataPath(root.string());
  Time::SetClock(std::make_shared<ManualClock>());
  auto& r = ComponentRegistry::Instance();
  RegisterRenderTypes(r);
  RegisterPhysicsTypes(r);
  Resources::SetAssetRoot(g_assets);
  WriteAssets();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove_all(root);
  return 0;
}
