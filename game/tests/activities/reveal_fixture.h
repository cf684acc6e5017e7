#pragma once
// Scenes with reveal layers on the coin-counter test game: covers and
// pictures as PNGs, the layers' materials, the unit quad and the stamp
// prefabs as asset files, and helpers that hold a tool at world points and
// read the layers' masks.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/file_util.h"
#include "engine/render/rasterizer.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture2d.h"
#include "game/activities/draw_layer.h"
#include "game/activities/erase_layer.h"
#include "game/activities/tool.h"
#include "game/objects/play_obj.h"
#include "game/tests/activities/coin_fixture.h"

namespace game::testing {

// A w x h picture of `c`; `hole` makes its top-right quarter transparent,
// `halves` paints its right half `other`.
inline std::string PicturePng(int w, int h, engine::Color32 c, bool hole = false,
                              engine::Color32 other = {}, bool halves = false) {
  auto t = engine::Texture2D::Create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      engine::Color32 p = halves && x >= w / 2 ? other : c;
      if (hole && x >= w / 2 && y >= h / 2) p = {0, 0, 0, 0};
      t->SetPixel32(x, y, p);
    }
  return t->EncodeToPNG();
}

// A white disc or square filling a 128-pixel stamp image.
inline std::string StampPng(bool disc) {
  auto t = engine::Texture2D::Create(128, 128);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      const float dx = x + 0.5f - 64, dy = y + 0.5f - 64;
      const bool in = !disc || dx * dx + dy * dy <= 64 * 64;
      t->SetPixel32(x, y, {255, 255, 255, static_cast<uint8_t>(in ? 255 : 0)});
    }
  return t->EncodeToPNG();
}

// A tool object at `at` (not yet held), with a kinematic body for contacts.
inline std::string RevealToolJson(const std::string& name, engine::Vector3 at, float scale,
                                  int relation, const std::string& sounds = "") {
  return R"({"name": ")" + name + R"(", "transform": {"position": [)" + std::to_string(at.x) +
         ", " + std::to_string(at.y) + R"(, 0], "scale": [0.2, 0.2, 1]}, "components": [
      {"type": "SpriteRenderer", "fields": {"sprite": "resources/white.png"}},
      {"type": "PlayObj"}, {"type": "BoxCollider2D"},
      {"type": "Rigidbody2D", "fields": {"body_type": "Kinematic"}},
      {"type": "AudioSource", "fields": {"play_on_awake": false}},
      {"type": "Tool", "fields": {"toolScale": )" +
         std::to_string(scale) + R"(, "layerRelation": )" + std::to_string(relation) + "}}" +
         sounds + "]},";
}

// A scratch cover from `png` at `at` with x scale `sx`, its cameras and layer.
inline std::string CoverJson(const std::string& name, const std::string& png, engine::Vector3 at,
                             float sx = 1, int coins = 5) {
  const std::string p = "[" + std::to_string(at.x) + ", " + std::to_string(at.y) + ", 0]";
  return R"({"name": ")" + name + R"(_cover", "transform": {"position": )" + p + R"(, "scale": [)" +
         std::to_string(sx) + R"(, 1, 1]}, "components": [
      {"type": "SpriteRenderer", "fields": {"sprite": ")" +
         png + R"("}}]},
    {"name": ")" +
         name + R"(_mask_cam", "components": [{"type": "Camera", "fields": {
      "clearFlags": "SolidColor", "backgroundColor": [0, 0, 0, 0], "cullingMask": 512, "depth": -3}}]},
    {"name": ")" +
         name + R"(_done_cam", "components": [{"type": "Camera", "fields": {
      "backgroundColor": [0, 0, 0, 1], "cullingMask": 256, "silhouette": true, "depth": -2}}]},
    {"name": ")" +
         name + R"(", "components": [
      {"type": "MeshFilter", "fields": {"mesh": "resources/quad.mesh"}},
      {"type": "MeshRenderer", "fields": {"material": "resources/cover.mat"}},
      {"type": "BoxCollider2D"},
      {"type": "EraseLayer", "fields": {"referenceSprite": ")" +
         name + R"(_cover", "coinValue": )" + std::to_string(coins) + R"(,
        "eraseCamera": ")" +
         name + R"(_mask_cam", "completionCamera": ")" + name + R"(_done_cam",
        "prefabDrawCircle": {"asset": "prefabs/paint_disc.prefab"},
        "prefabDrawRect": {"asset": "prefabs/paint_bar.prefab"}}}]},)";
}

// A paint layer over `png` at `at` for tools of `relation`.
inline std::string PaintJson(const std::string& name, const std::string& png, engine::Vector3 at,
                             int relation, int coins = 4, const std::string& extra = "") {
  const std::string p = "[" + std::to_string(at.x) + ", " + std::to_string(at.y) + ", 0]";
  return R"({"name": ")" + name + R"(_picture", "transform": {"position": )" + p +
         R"(}, "components": [
      {"type": "SpriteRenderer", "fields": {"sprite": ")" +
         png + R"("}}, {"type": "PlayObj"}]},
    {"name": ")" +
         name + R"(_brush_cam", "active": false, "components": [{"type": "Camera", "fields": {
      "clearFlags": "SolidColor", "backgroundColor": [0, 0, 0, 0], "cullingMask": 0, "depth": -3}}]},
    {"name": ")" +
         name + R"(_done_cam", "components": [{"type": "Camera", "fields": {
      "backgroundColor": [0, 0, 0, 0], "cullingMask": 256, "depth": -2}}]},
    {"name": ")" +
         name + R"(", "components": [
      {"type": "MeshFilter", "fields": {"mesh": "resources/quad.mesh"}},
      {"type": "MeshRenderer", "fields": {"material": "resources/reveal.mat"}},
      {"type": "BoxCollider2D"},
      {"type": "DrawLayer", "fields": {"referenceSprite": ")" +
         name + R"(_picture", "toolRelation": )" + std::to_string(relation) + R"(, "coinValue": )" +
         std::to_string(coins) + R"(, "shouldCheckIfDone": true,
        "cam": ")" +
         name + R"(_brush_cam", "completionCamera": ")" + name + R"(_done_cam",
        "prefabDrawCircle": {"asset": "prefabs/paint_disc.prefab"},
        "prefabDrawRect": {"asset": "prefabs/paint_bar.prefab"},
        "prefabEraseCircle": {"asset": "prefabs/erase_disc.prefab"},
        "prefabEraseRect": {"asset": "prefabs/erase_bar.prefab"})" +
         extra + R"(}}]},)";
}

class RevealTest : public CoinTest {
 protected:
  void SetUp() override {
    CoinTest::SetUp();
    WimoWORKS::SavedData::SetInt("coins", 0);
  }
  void RegisterExtraTypes(engine::ComponentRegistry& r) override {
    CoinTest::RegisterExtraTypes(r);
    const std::string root = tw().root() + "/assets";
    engine::files::CreateDirectories(root + "/resources");
    auto write = [&](const std::string& path, const std::string& bytes) {
      engine::files::WriteFileAtomic(root + "/" + path, bytes, nullptr);
    };
    write("resources/cover99.png", PicturePng(99, 99, {200, 180, 40, 255}));
    write("resources/cover101.png", PicturePng(101, 101, {200, 180, 40, 255}));
    write("resources/dark99.png", PicturePng(99, 99, {10, 10, 10, 255}));
    write("resources/halves99.png",
          PicturePng(99, 99, {255, 0, 0, 255}, false, {0, 0, 255, 255}, true));
    write("resources/picture60.png", PicturePng(60, 60, {0, 160, 0, 255}, true));
    write("resources/disc.png", StampPng(true));
    write("resources/square.png", StampPng(false));
    write("resources/quad.mesh", R"({"shape": "quad"})");
    write("resources/cover.mat", R"({"shader": "Custom/Cover"})");
    write("resources/reveal.mat", R"({"shader": "Custom/Reveal"})");
    write("resources/stamp_paint.mat", R"({"shader": "Custom/StampPaint"})");
    write("resources/stamp_erase.mat", R"({"shader": "Custom/StampErase"})");
    auto stamp = [&](const std::string& name, const char* layer, const char* png, const char* mat) {
      write("prefabs/" + name + ".prefab", R"({"name": ")" + name + R"(", "layer": ")" + layer +
                                               R"(", "components": [
          {"type": "SpriteRenderer", "fields": {"sprite": "resources/)" +
                                               png + R"(", "material": "resources/)" + mat +
                                               R"("}}]})");
    };
    stamp("paint_disc", "Draw", "disc.png", "stamp_paint.mat");
    stamp("paint_bar", "Draw", "square.png", "stamp_paint.mat");
    stamp("erase_disc", "Erase", "disc.png", "stamp_erase.mat");
    stamp("erase_bar", "Erase", "square.png", "stamp_erase.mat");
  }

  template <typename T>
  static T* Find(const std::string& name) {
    engine::SceneObject* o = engine::SceneObject::Find(name);
    return o ? o->GetComponent<T>() : nullptr;
  }
  // Takes the tool out of the pointer's hands and holds it (or not).
  static void Hold(Tool* t, bool held) {
    t->disabled = true;
    t->active = held;
  }
  // Puts the tool (its play object's base pose) at `at`.
  static void MoveTool(Tool* t, engine::Vector2 at) {
    const engine::Vector3 p{at.x, at.y, t->transform()->position().z};
    if (t->playObj) t->playObj->SetPosition(p);
    t->transform()->SetPosition(p);
  }
  void HoldAt(Tool* t, engine::Vector2 at, int frames = 1) {
    Hold(t, true);
    MoveTool(t, at);
    Step(frames);
  }
  // Holds the tool along rows `step` apart over the square of `half` side
  // around `centre`, `speed` units a frame.
  void Rub(Tool* t, engine::Vector2 centre, float half, float step = 0.1f, float speed = 0.1f) {
    bool right = true;
    for (float y = -half; y <= half + 1e-4f; y += step) {
      for (float x = -half; x <= half + 1e-4f; x += speed)
        HoldAt(t, {centre.x + (right ? x : -x), centre.y + y});
      right = !right;
    }
  }
  // Alpha of `mask` under the world point, for a layer at `layer`.
  static int MaskAlpha(const engine::RenderTexture& mask, const engine::Transform* layer,
                       engine::Vector2 world) {
    const engine::Vector3 c = layer->position(), s = layer->localScale();
    const int x = static_cast<int>(std::floor(((world.x - c.x) / s.x + 0.5f) * mask.width()));
    const int y = static_cast<int>(std::floor(((world.y - c.y) / s.y + 0.5f) * mask.height()));
    if (x < 0 || y < 0 || x >= mask.width() || y >= mask.height()) return -1;
    return mask.Row(y)[x].a;
  }
  static int StampCount() {
    int n = 0;
    for (engine::SceneObject* o : engine::SceneObject::All())
      if (o->name().find("disc(Clone)") != std::string::npos ||
          o->name().find("bar(Clone)") != std::string::npos)
        ++n;
    return n;
  }
};

// A rub's completion view, progress and pixels drawn, frame by frame.
struct RubFrames {
  std::vector<std::vector<engine::Color32>> views;
  std::vector<float> progress;
  uint64_t pixels = 0;

  // One frame: the view, the progress, and the pixels drawn since `before`.
  void Add(const engine::RenderTexture& view, float p, uint64_t before) {
    pixels += engine::Rasterizer::stats().pixels - before;
    views.emplace_back(view.data(), view.data() + view.width() * view.height());
    progress.push_back(p);
  }
};

// A rub rendered whole every frame against the same rub by the frame render
// (only the rows the stamps can have changed): the same pixels and progress
// every frame, and fewer pixels redrawn.
inline void ExpectTheSameRub(const RubFrames& whole, const RubFrames& rows) {
  ASSERT_EQ(whole.views.size(), rows.views.size());
  for (size_t f = 0; f < whole.views.size(); ++f) {
    ASSERT_EQ(whole.views[f], rows.views[f]) << "frame " << f;
    ASSERT_EQ(whole.progress[f], rows.progress[f]) << "frame " << f;
  }
  EXPECT_GT(whole.progress.back(), 0);
  EXPECT_LT(rows.pixels, whole.pixels);
}

}  // namespace game::testing
