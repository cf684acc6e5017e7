// A texture camera's frame render redraws only the rows that can have
// changed since its last render (those reading rows another camera drew
// into a mask), and its pixels stay those of a whole render.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/rasterizer.h"
#include "engine/render/render_texture.h"
#include "engine/render/sorting_layer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture2d.h"
#include "engine/testing/test_world.h"

namespace {

using namespace engine;

TEST(RenderTextureRows, ChangesSinceAVersionFollowTheRecordedRenders) {
  auto rt = RenderTexture::Create(4, 32);
  const uint64_t v0 = rt->version();
  int y0 = -1, y1 = -1;
  ASSERT_TRUE(rt->RowsChangedSince(v0, &y0, &y1));
  EXPECT_GE(y0, y1);  // nothing changed
  rt->MarkChanged();
  rt->MarkChanged();
  rt->RecordRowsChanged(v0, 3, 5);
  const uint64_t v1 = rt->version();
  rt->MarkChanged();
  rt->RecordRowsChanged(v1, 10, 12);
  ASSERT_TRUE(rt->RowsChangedSince(v0, &y0, &y1));
  EXPECT_EQ(y0, 3);
  EXPECT_EQ(y1, 12);
  ASSERT_TRUE(rt->RowsChangedSince(v1, &y0, &y1));
  EXPECT_EQ(y0, 10);
  EXPECT_EQ(y1, 12);
  // A change no render recorded: anything may have changed.
  rt->Fill({1, 2, 3, 4});
  EXPECT_FALSE(rt->RowsChangedSince(v1, &y0, &y1));
  // Older than the renders kept.
  const uint64_t v2 = rt->version();
  for (int i = 0; i < 12; ++i) {
    const uint64_t before = rt->version();
    rt->MarkChanged();
    rt->RecordRowsChanged(before, i, i + 1);
  }
  EXPECT_FALSE(rt->RowsChangedSince(v2, &y0, &y1));
}

// A brush camera stamping a 4-pixel square into a 32 x 32 mask, and a
// completion camera drawing a picture through it ("Custom/Reveal").
class CameraReuseTest : public engine::testing::EngineTest {
 public:
  static constexpr int kSize = 32;
  void SetUp() override {
    EngineTest::SetUp();
    Graphics::Reset();
    SortingLayer::Reset();
    mask = RenderTexture::Create(kSize, kSize);
    mask->Fill({0, 0, 0, 0});
    view = RenderTexture::Create(kSize, kSize);
    brush = MakeCamera("brush", 1 << 9, mask, CameraClearFlags::Nothing, -1);
    done = MakeCamera("done", 1 << 8, view, CameraClearFlags::SolidColor, 0);
    picture = Texture2D::Create(kSize, kSize);
    for (int i = 0; i < kSize * kSize; ++i)
      picture->mutableData()[i] = {uint8_t(i * 7), uint8_t(i * 3), uint8_t(i), uint8_t(128 + i % 128)};
    picture->Apply();
    auto* q = SceneObject::Create("layer");
    q->layer = 8;
    q->AddComponent<MeshFilter>()->mesh = Mesh::Quad();
    reveal = Material::Create("Custom/Reveal");
    reveal->SetTexture("_ReplaceTex", picture);
    reveal->SetTexture("_EraseTex", mask);
    q->AddComponent<MeshRenderer>()->SetSharedMaterial(reveal);
    layer = q;
    auto* s = SceneObject::Create("stamp");
    s->layer = 9;
    auto* r = s->AddComponent<SpriteRenderer>();
    auto white = Texture2D::Create(4, 4);
    white->Fill({255, 255, 255, 200});
    r->sprite = Sprite::Create(white, Rect(0, 0, 4, 4), {0.5f, 0.5f}, float(kSize));
    r->SetSharedMaterial(Material::Create("Custom/StampPaint"));
    stamp = s;
  }
  void TearDown() override {
    EngineTest::TearDown();
    Graphics::Reset();
  }
  Camera* MakeCamera(const char* name, int mask_bits, std::shared_ptr<RenderTexture> t,
                     CameraClearFlags clear, float depth) {
    auto* o = SceneObject::Create(name);
    o->transform()->SetPosition({0, 0, -10});
    Camera* c = o->AddComponent<Camera>();
    c->orthographicSize = 0.5f;
    c->cullingMask = mask_bits;
    c->targetTexture = std::move(t);
    c->clearFlags = clear;
    c->backgroundColor = Color(0, 0, 0, 0);
    c->depth = depth;
    return c;
  }
  // One frame's render with the stamp at pixel (x, y) of the views; the
  // pixels the rasterizer shaded for the completion view.
  uint64_t Frame(float x, float y) {
    stamp->transform()->SetPosition({x / kSize - 0.5f, y / kSize - 0.5f, 0});
    brush->Render();
    const uint64_t before = Rasterizer::stats().pixels;
    brush->SetEnabled(false);
    Camera::RenderAll();
    brush->SetEnabled(true);
    return Rasterizer::stats().pixels - before;
  }
  // The view as drawn, then as a whole render draws it (a direct render
  // is whole); the pixels that one shaded.
  uint64_t ExpectWhole(const char* what) {
    const std::vector<Color32> got(view->data(), view->data() + kSize * kSize);
    const uint64_t before = Rasterizer::stats().pixels;
    done->Render();
    const uint64_t whole = Rasterizer::stats().pixels - before;
    for (int i = 0; i < kSize * kSize; ++i)
      EXPECT_EQ(got[i], view->data()[i]) << what << ": pixel " << i % kSize << "," << i / kSize;
    return whole;
  }
  std::shared_ptr<RenderTexture> mask, view;
  std::shared_ptr<Texture2D> picture;
  std::shared_ptr<Material> reveal;
  Camera *brush = nullptr, *done = nullptr;
  SceneObject *layer = nullptr, *stamp = nullptr;
};

TEST_F(CameraReuseTest, AStrokeRedrawsOnlyTheRowsItsStampsReach) {
  EXPECT_EQ(Frame(5, 5), uint64_t(kSize * kSize));  // the first render is whole
  EXPECT_EQ(ExpectWhole("first"), uint64_t(kSize * kSize));
  for (int k = 0; k < 8; ++k) {
    const float x = 4.0f + 3.3f * k, y = 6.0f + 2.1f * k;
    const uint64_t drawn = Frame(x, y);
    EXPECT_GT(drawn, 0u);
    EXPECT_LE(drawn, uint64_t(kSize * 14)) << "frame " << k;  // a 4-pixel stamp and margins
    ExpectWhole("stroke");
  }
  // No stamp drawn, nothing read changed: nothing is drawn again.
  brush->SetEnabled(false);
  uint64_t before = Rasterizer::stats().pixels;
  Camera::RenderAll();
  EXPECT_EQ(Rasterizer::stats().pixels, before);
  ExpectWhole("still");
}

TEST_F(CameraReuseTest, AnyOtherChangeRendersWhole) {
  struct Change {
    const char* what;
    std::function<void(CameraReuseTest&)> apply;
  };
  const std::vector<Change> changes = {
      {"camera moved", [](CameraReuseTest& t) {
         t.done->transform()->SetPosition({0.01f, 0, -10});
       }},
      {"background", [](CameraReuseTest& t) { t.done->backgroundColor = Color(0, 0, 1, 1); }},
      {"material colour", [](CameraReuseTest& t) { t.reveal->SetColor(Color(1, 0.5f, 1, 1)); }},
      {"picture rewritten", [](CameraReuseTest& t) {
         t.picture->SetPixel32(3, 30, {255, 0, 0, 255});
         t.picture->Apply();
       }},
      {"mask filled", [](CameraReuseTest& t) { t.mask->Fill({0, 0, 0, 90}); }},
      {"target written", [](CameraReuseTest& t) { t.view->Fill({9, 9, 9, 9}); }},
      {"layer moved", [](CameraReuseTest& t) {
         t.layer->transform()->SetPosition({0, 0.02f, 0});
       }},
      {"silhouette", [](CameraReuseTest& t) { t.done->silhouette = true; }},
      {"other target", [](CameraReuseTest& t) {
         t.view = RenderTexture::Create(kSize, kSize);
         t.done->targetTexture = t.view;
       }},
  };
  for (const Change& c : changes) {
    Frame(8, 8);
    Frame(9, 9);
    c.apply(*this);
    const uint64_t drawn = Frame(10, 10);
    EXPECT_EQ(drawn, ExpectWhole(c.what)) << c.what;
    EXPECT_GT(drawn, uint64_t(kSize * 24)) << c.what;
  }
}

// Without a clear the old pixels stay under the new draws: always whole.
TEST_F(CameraReuseTest, ACameraThatKeepsItsTargetRendersWhole) {
  done->clearFlags = CameraClearFlags::Nothing;
  Frame(5, 5);
  EXPECT_EQ(Frame(6, 6), uint64_t(kSize * kSize));
}

}  // namespace
