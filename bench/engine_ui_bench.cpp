// The interface on a 1024 x 768 screen: an overlay canvas of 200 elements
// (50 rows of a panel, two icons and a text label) laid out and drawn in one
// frame (target under 2 ms), against plain fills of the same rectangles as a
// floor; the same under a translucent full-screen fade; an item menu of enlarged
// sprite buttons; and setting the labels again, unchanged (no glyph work) or changed.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/render/graphics.h"
#include "engine/render/rasterizer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture2d.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace {

using namespace engine;

constexpr float kDt = 1.0f / 60.0f;

RectTransform* Element(const std::string& name, Transform* parent, Vector2 amin, Vector2 amax,
                       Vector2 pivot, Vector2 pos, Vector2 size) {
  SceneObject* o = SceneObject::Create(name, parent);
  auto* rt = o->AddComponent<RectTransform>();
  rt->SetAnchorMin(amin);
  rt->SetAnchorMax(amax);
  rt->SetPivot(pivot);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(pos);
  return rt;
}

struct UiScene {
  std::unique_ptr<World> world;
  std::vector<Text*> labels;
  std::vector<RectInt> rects;  // the panels and icons in pixels, for the baseline
  UiScene() {
    Screen::SetResolution(1024, 768);
    world = std::make_unique<World>();
    SceneObject* root = SceneObject::Create("Canvas");
    root->AddComponent<Canvas>();
    // Two columns of 25 rows, each row a panel with two icons and a label.
    for (int i = 0; i < 50; ++i) {
      const float x = i < 25 ? 16 : 528, y = -16 - float(i % 25) * 30;
      RectTransform* row = Element("row" + std::to_string(i), root->transform(), {0, 1}, {0, 1},
                                   {0, 1}, {x, y}, {480, 26});
      row->gameObject()->AddComponent<Image>()->color = {0.2f, 0.3f, 0.5f, 1};
      rects.push_back({int(x), int(768 + y - 26), 480, 26});
      for (int k = 0; k < 2; ++k) {
        RectTransform* icon = Element("icon", row->transform(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f},
                                      {4 + 24.0f * k, 0}, {20, 20});
        icon->gameObject()->AddComponent<Image>()->color = {1, 0.8f, 0.2f, k ? 0.6f : 1.0f};
        rects.push_back({int(x + 4 + 24 * k), int(768 + y - 23), 20, 20});
      }
      RectTransform* label =
          Element("label", row->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {26, 0}, {-60, 0});
      auto* t = label->gameObject()->AddComponent<Text>();
      t->text = "Level " + std::to_string(i + 1) + "  <b>" + std::to_string(100 * i) + "</b> coins";
      t->fontSize = 16;
      t->alignment = TextAnchor::MiddleLeft;
      labels.push_back(t);
    }
    world->Step(kDt);  // wakes, lays out and rasterises the glyphs once
  }
  ~UiScene() { world->Shutdown(); }
};

void BM_CanvasLayoutAndDraw(benchmark::State& state) {
  UiScene s;
  for (auto _ : state) s.world->Step(kDt);
  state.counters["elements"] = 200;
}
BENCHMARK(BM_CanvasLayoutAndDraw)->Unit(benchmark::kMicrosecond);

// The floor: the same panels and icons as plain opaque fills, no layout, no text.
void BM_PlainFillBaseline(benchmark::State& state) {
  UiScene s;
  Texture& screen = Graphics::screen();
  for (auto _ : state)
    for (const RectInt& r : s.rects) Rasterizer::FillRect(screen, r, {51, 77, 128, 255});
}
BENCHMARK(BM_PlainFillBaseline)->Unit(benchmark::kMicrosecond);

// A scene fade: a full-screen untextured box of translucent black over the canvas.
void BM_CanvasUnderAFade(benchmark::State& state) {
  UiScene s;
  SceneObject* canvas = SceneObject::Find("Canvas");
  RectTransform* fill =
      Element("Fill", canvas->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Image* img = fill->gameObject()->AddComponent<Image>();
  int frame = 0;
  for (auto _ : state) {
    img->color = {0, 0, 0, 0.2f + 0.6f * float(++frame % 50) / 50.0f};
    s.world->Step(kDt);
  }
}
BENCHMARK(BM_CanvasUnderAFade)->Unit(benchmark::kMicrosecond);

// An item menu: 12 buttons whose 128 x 128 sprite is drawn enlarged to 220 x 220.
void BM_EnlargedButtonsDraw(benchmark::State& state) {
  Screen::SetResolution(1024, 768);
  auto world = std::make_unique<World>();
  SceneObject* root = SceneObject::Create("Canvas");
  root->AddComponent<Canvas>();
  auto tex = Texture2D::Create(128, 128);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      const bool edge = x < 8 || y < 8 || x >= 120 || y >= 120;
      tex->SetPixel32(x, y, {255, 255, 255, uint8_t(edge ? 96 : 255)});
    }
  tex->Apply();
  auto sprite = Sprite::Create(tex, Rect(0, 0, 128, 128), {0.5f, 0.5f}, 100);
  for (int i = 0; i < 12; ++i) {
    RectTransform* b = Element("button" + std::to_string(i), root->transform(), {0, 1}, {0, 1},
                               {0, 1}, {16 + 250.0f * float(i % 4), -16 - 250.0f * float(i / 4)},
                               {220, 220});
    Image* img = b->gameObject()->AddComponent<Image>();
    img->sprite = sprite;
    img->color = {0.9f, 0.6f, 0.3f + 0.05f * float(i), 1};
  }
  world->Step(kDt);
  Rasterizer::stats() = {};
  for (auto _ : state) world->Step(kDt);
  state.counters["px_per_frame"] = double(Rasterizer::stats().pixels) / double(state.iterations());
  world->Shutdown();
}
BENCHMARK(BM_EnlargedButtonsDraw)->Unit(benchmark::kMicrosecond);

void BM_ResetUnchangedLabels(benchmark::State& state) {
  UiScene s;
  std::vector<std::string> texts;
  for (Text* t : s.labels) texts.push_back(t->text);
  const uint64_t glyphs = Font::glyphsRasterized();
  int layouts = 0;
  for (Text* t : s.labels) layouts -= t->layoutCount();
  for (auto _ : state) {
    for (size_t i = 0; i < s.labels.size(); ++i) s.labels[i]->text = texts[i];
    s.world->Step(kDt);
  }
  for (Text* t : s.labels) layouts += t->layoutCount();
  state.counters["glyphs_rasterized"] = double(Font::glyphsRasterized() - glyphs);
  state.counters["relayouts"] = layouts;
}
BENCHMARK(BM_ResetUnchangedLabels)->Unit(benchmark::kMicrosecond);

// Every label gets a new number each frame: new layouts, glyphs from the cache.
void BM_ChangedLabels(benchmark::State& state) {
  UiScene s;
  int frame = 0;
  const uint64_t glyphs = Font::glyphsRasterized();
  for (auto _ : state) {
    ++frame;
    for (size_t i = 0; i < s.labels.size(); ++i)
      s.labels[i]->text = "Level " + std::to_string(i + 1) + "  <b>" +
                          std::to_string(100 * i + frame % 10) + "</b> coins";
    s.world->Step(kDt);
  }
  state.counters["glyphs_rasterized"] = double(Font::glyphsRasterized() - glyphs);
}
BENCHMARK(BM_ChangedLabels)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
