#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/screen.h"
#include "engine/render/graphics.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/pixel_ops.h"
#include "engine/render/rasterizer.h"
#include "engine/render/sorting_layer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/test_world.h"

namespace {

using namespace engine;

std::shared_ptr<Texture2D> Solid(int w, int h, Color32 c) {
  auto t = Texture2D::Create(w, h);
  t->Fill(c);
  return t;
}

// A scene drawn by one camera into an 8x8 render texture: one world unit is
// 8 pixels (orthographic size 0.5), so 100-ppu sprites of 8 px are one unit.
class CameraTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Graphics::Reset();
    SortingLayer::Reset();
    rt = RenderTexture::Create(8, 8);
    auto* o = SceneObject::Create("cam");
    o->transform()->SetPosition({0, 0, -10});
    cam = o->AddComponent<Camera>();
    cam->orthographicSize = 0.5f;
    cam->targetTexture = rt;
    cam->backgroundColor = Color(0, 0, 0, 1);
  }
  void TearDown() override {
    EngineTest::TearDown();
    Graphics::Reset();
  }
  SpriteRenderer* AddSprite(const std::string& name, Vector3 pos, Color32 c, int w = 800,
                            int h = 800) {
    auto* o = SceneObject::Create(name);
    o->transform()->SetPosition(pos);
    auto* r = o->AddComponent<SpriteRenderer>();
    // w x h in hundredths of pixels of the 8x8 view: 800 fills it.
    r->sprite = Sprite::Create(Solid(w / 100, h / 100, c),
                               Rect(0, 0, float(w / 100), float(h / 100)), {0.5f, 0.5f}, 8.0f);
    return r;
  }
  Color32 At(int x, int y) const { return rt->Row(y)[x]; }
  std::shared_ptr<RenderTexture> rt;
  Camera* cam = nullptr;
};

TEST_F(CameraTest, TextureFramedExactlyMapsOneToOne) {
  // A 8x8 texture of distinct pixels, 100 ppu: 0.08 units, framed by size 0.04.
  auto tex = Texture2D::Create(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      tex->SetPixel32(x, y, {uint8_t(x * 31), uint8_t(y * 31), uint8_t(x ^ y), 255});
  cam->orthographicSize = 0.04f;
  for (FilterMode f : {FilterMode::Point, FilterMode::Bilinear}) {
    tex->filterMode = f;
    auto* o = SceneObject::Create("pic");
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = Sprite::Create(tex);
    cam->Render();
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) ASSERT_EQ(At(x, y), tex->GetPixel32(x, y)) << x << "," << y;
    DestroyImmediate(o);
  }
}

TEST_F(CameraTest, RotatedAndScaledSpriteStillSamplesTexelCentres) {
  // Turned by 90 degrees the texture's columns become rows.
  auto tex = Texture2D::Create(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) tex->SetPixel32(x, y, {uint8_t(x * 31), uint8_t(y * 31), 0, 255});
  tex->filterMode = FilterMode::Point;
  cam->orthographicSize = 0.04f;
  auto* o = SceneObject::Create("pic");
  o->transform()->SetEulerAngles({0, 0, 90});
  o->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(tex);
  cam->Render();
  // Turning counter-clockwise maps texel (x, y) to pixel (7 - y, x).
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(At(7 - y, x), tex->GetPixel32(x, y)) << x << "," << y;
}

TEST_F(CameraTest, CullingMaskPicksLayers) {
  auto* a = AddSprite("a", {0, 0, 0}, {255, 0, 0, 255});
  a->gameObject()->layer = 9;
  struct Case {
    int mask;
    Color32 want;
  } cases[] = {{-1, {255, 0, 0, 255}},
               {1 << 9, {255, 0, 0, 255}},
               {~(1 << 9), {0, 0, 0, 255}},
               {0, {0, 0, 0, 255}}};
  for (auto c : cases) {
    cam->cullingMask = c.mask;
    cam->Render();
    EXPECT_EQ(At(4, 4), c.want) << c.mask;
  }
}

TEST_F(CameraTest, ClearOnceThenKeepAccumulates) {
  auto* s = AddSprite("stamp", {-0.25f, 0, 0}, {255, 255, 255, 255}, 400, 400);
  cam->backgroundColor = Color(0, 0, 0, 0);
  Step();  // frame 1 clears and draws the left stamp
  cam->clearFlags = CameraClearFlags::Nothing;
  s->transform()->SetPosition({0.25f, 0, 0});
  Step();  // frame 2 keeps the left one and adds the right one
  EXPECT_EQ(At(2, 4), (Color32{255, 255, 255, 255}));
  EXPECT_EQ(At(5, 4), (Color32{255, 255, 255, 255}));
  EXPECT_EQ(At(4, 0), (Color32{0, 0, 0, 0}));
  cam->clearFlags = CameraClearFlags::Depth;  // no depth buffer: keeps colour too
  s->SetEnabled(false);
  Step();
  EXPECT_EQ(At(2, 4), (Color32{255, 255, 255, 255}));
  cam->clearFlags = CameraClearFlags::SolidColor;
  Step();
  EXPECT_EQ(At(2, 4), (Color32{0, 0, 0, 0}));
}

// The clear is left out only where the first draw overwrites every pixel of
// the view: each case's frame, rendered over a target holding other colours,
// matches clearing by hand and then drawing.
TEST_F(CameraTest, ClearIsSkippedOnlyUnderADrawThatOverwritesTheView) {
  struct Case {
    const char* name;
    Vector3 pos;         // pixels
    float scale, turn;   // turn in degrees
    int size;            // texture side in texels, 8 fills the view at scale 1
    uint8_t texel_alpha; // alpha of texel (1, 1)
    float tint_alpha;
    bool small_first;    // a small sprite drawn before it
    bool skipped;
  } cases[] = {
      {"covers", {0, 0, 0}, 1, 0, 8, 255, 1, false, true},
      {"a little off, every centre still covered", {0.4f, -0.4f, 0}, 1, 0, 8, 255, 1, false, true},
      {"enlarged bilinear", {0, 0, 0}, 2, 0, 4, 255, 1, false, true},
      {"misses the first column", {0.6f, 0, 0}, 1, 0, 8, 255, 1, false, false},
      {"misses the top row", {0, -0.6f, 0}, 1, 0, 8, 255, 1, false, false},
      {"one texel not opaque", {0, 0, 0}, 1, 0, 8, 254, 1, false, false},
      {"tint of half alpha", {0, 0, 0}, 1, 0, 8, 255, 0.5f, false, false},
      {"turned, covering", {0, 0, 0}, 2, 10, 8, 255, 1, false, false},
      {"drawn after a small sprite", {0, 0, 0}, 1, 0, 8, 255, 1, true, false},
  };
  cam->backgroundColor = Color(0.2f, 0.4f, 0.6f, 1);
  const Color32 bg = pixel::ToColor32(cam->backgroundColor);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto tex = Texture2D::Create(c.size, c.size);
    for (int y = 0; y < c.size; ++y)
      for (int x = 0; x < c.size; ++x)
        tex->SetPixel32(x, y, {uint8_t(x * 30), uint8_t(y * 30), 90, 255});
    tex->SetPixel32(1, 1, {10, 20, 30, c.texel_alpha});
    tex->Apply();
    auto* o = SceneObject::Create("cover");
    o->transform()->SetPosition(c.pos * (1.0f / 8.0f));
    o->transform()->SetLocalScale({c.scale, c.scale, 1});
    o->transform()->SetEulerAngles({0, 0, c.turn});
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = Sprite::Create(tex, Rect(0, 0, float(c.size), float(c.size)), {0.5f, 0.5f},
                               float(c.size));
    r->color = Color(1, 1, 1, c.tint_alpha);
    r->sortingOrder = 1;
    SpriteRenderer* small = nullptr;
    if (c.small_first) small = AddSprite("small", {0, 0, 0}, {255, 0, 0, 255}, 200, 200);

    cam->clearFlags = CameraClearFlags::Nothing;
    Rasterizer::FillRect(*rt, {0, 0, 8, 8}, bg);
    cam->Render();
    std::vector<Color32> want(rt->data(), rt->data() + 64);

    cam->clearFlags = CameraClearFlags::SolidColor;
    rt->Fill({250, 5, 128, 77});
    Rasterizer::stats() = {};
    cam->Render();
    EXPECT_EQ(Rasterizer::stats().filled, c.skipped ? 0u : 64u);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(rt->data()[i], want[size_t(i)]) << i;
    DestroyImmediate(o);
    if (small) DestroyImmediate(small->gameObject());
  }
}

TEST_F(CameraTest, DrawOrderIsQueueLayerOrderThenDepthWithStableTies) {
  SortingLayer::Add("Front");
  struct Case {
    const char* name;
    // (layer name, order, z) for two sprites, red then green; wanted winner.
    const char* la;
    int oa;
    float za;
    const char* lb;
    int ob;
    float zb;
    Color32 want;
  } cases[] = {
      {"tie keeps creation order", "Default", 0, 0, "Default", 0, 0, {0, 255, 0, 255}},
      {"order in layer wins", "Default", 5, 0, "Default", 1, 0, {255, 0, 0, 255}},
      {"layer beats order", "Front", -5, 0, "Default", 9, 0, {255, 0, 0, 255}},
      {"nearer drawn last", "Default", 0, -1, "Default", 0, 1, {255, 0, 0, 255}},
      {"order beats depth", "Default", 0, -1, "Default", 1, 1, {0, 255, 0, 255}},
  };
  for (const auto& c : cases) {
    auto* a = AddSprite("red", {0, 0, c.za}, {255, 0, 0, 255});
    auto* b = AddSprite("green", {0, 0, c.zb}, {0, 255, 0, 255});
    a->SetSortingLayerName(c.la);
    a->sortingOrder = c.oa;
    b->SetSortingLayerName(c.lb);
    b->sortingOrder = c.ob;
    cam->Render();
    EXPECT_EQ(At(4, 4), c.want) << c.name;
    // Re-enabling changes the registration order, not the creation order.
    a->SetEnabled(false);
    a->SetEnabled(true);
    cam->Render();
    EXPECT_EQ(At(4, 4), c.want) << c.name << " (after re-enable)";
    DestroyImmediate(a->gameObject());
    DestroyImmediate(b->gameObject());
  }
}

TEST_F(CameraTest, HalfTransparentRedOverBlackAndWhiteRecoversItsAlpha) {
  auto* s = AddSprite("red", {0, 0, 0}, {255, 255, 255, 255});
  s->color = Color(1, 0, 0, 0.5f);
  auto capture = [&](Color bg) {
    cam->backgroundColor = bg;
    cam->Render();
    auto t = Texture2D::Create(8, 8);
    RenderTexture::SetActive(rt);
    t->ReadPixels(Rect(0, 0, 8, 8), 0, 0);
    RenderTexture::SetActive(nullptr);
    return t->GetPixel(3, 3);
  };
  Color k = capture(Color(0, 0, 0, 1)), q = capture(Color(1, 1, 1, 1));
  EXPECT_EQ(Color32::From(k), (Color32{128, 0, 0, 255}));
  EXPECT_EQ(Color32::From(q), (Color32{255, 127, 127, 255}));
  float a = k.r - q.r + 1;
  Color rec(k.r / a, k.g / a, k.b / a, a);
  EXPECT_EQ(Color32::From(rec), (Color32{255, 0, 0, 128}));
}

TEST_F(CameraTest, ReadPixelsTakesASubRectangleFromTheBottomLeft) {
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) rt->Row(y)[x] = {uint8_t(x), uint8_t(y), 7, 255};
  RenderTexture::SetActive(rt);
  auto t = Texture2D::Create(4, 4);
  EXPECT_TRUE(t->ReadPixels(Rect(2, 5, 3, 2), 1, 1));
  EXPECT_EQ(t->GetPixel32(1, 1), (Color32{2, 5, 7, 255}));
  EXPECT_EQ(t->GetPixel32(3, 2), (Color32{4, 6, 7, 255}));
  EXPECT_EQ(t->GetPixel32(0, 0), (Color32{0, 0, 0, 0}));
  EXPECT_EQ(t->GetPixel32(1, 3), (Color32{0, 0, 0, 0}));
  // Reaching past the source is clipped, with a warning.
  EXPECT_TRUE(t->ReadPixels(Rect(6, 6, 4, 4), 0, 0));
  EXPECT_EQ(t->GetPixel32(1, 1), (Color32{7, 7, 7, 255}));
  EXPECT_TRUE(logs().Contains("ReadPixels"));
  RenderTexture::SetActive(nullptr);
}

TEST_F(CameraTest, PixelRectScissorsAndSetsTheAspect) {
  AddSprite("big", {0, 0, 0}, {255, 255, 255, 255}, 10000, 10000);
  cam->SetPixelRect(Rect(2, 0, 4, 8));
  EXPECT_FLOAT_EQ(cam->aspect(), 0.5f);
  cam->backgroundColor = Color(0, 0, 1, 1);
  rt->Fill({9, 9, 9, 9});
  cam->Render();
  for (int x = 0; x < 8; ++x)
    EXPECT_EQ(At(x, 3), (x >= 2 && x < 6) ? (Color32{255, 255, 255, 255}) : (Color32{9, 9, 9, 9}))
        << x;
}

TEST_F(CameraTest, ConversionsRoundTrip) {
  cam->transform()->SetPosition({3, 2, -10});
  cam->SetPixelRect(Rect(0, 0, 8, 8));
  Vector3 s = cam->WorldToScreenPoint({3.25f, 1.5f, 0});
  EXPECT_NEAR(s.x, 6.0f, 1e-4);
  EXPECT_NEAR(s.y, 0.0f, 1e-4);
  EXPECT_NEAR(s.z, 10.0f, 1e-4);
  Vector3 w = cam->ScreenToWorldPoint({6, 0, 10});
  EXPECT_NEAR(w.x, 3.25f, 1e-4);
  EXPECT_NEAR(w.y, 1.5f, 1e-4);
  Vector3 v = cam->WorldToViewportPoint({3, 2.5f, 0});
  EXPECT_NEAR(v.x, 0.5f, 1e-4);
  EXPECT_NEAR(v.y, 1.0f, 1e-4);
  Vector3 back = cam->ViewportToWorldPoint({1, 0, 10});
  EXPECT_NEAR(back.x, 3.5f, 1e-4);
  EXPECT_NEAR(back.y, 1.5f, 1e-4);
}

// Writes its colour in LateUpdate; the frame's render must already see it.
struct LateTint : Component {
  SpriteRenderer* r = nullptr;
  void LateUpdate() override { r->color = Color(0, 0, 1, 1); }
};

TEST_F(CameraTest, CamerasRenderAfterLateUpdateByDepth) {
  auto* s = AddSprite("s", {0, 0, 0}, {255, 255, 255, 255});
  s->gameObject()->AddComponent<LateTint>()->r = s;
  // A second camera on the same target with a lower depth draws first and
  // is painted over by the first one's clear.
  auto* o = SceneObject::Create("under");
  o->transform()->SetPosition({0, 0, -10});
  auto* under = o->AddComponent<Camera>();
  under->targetTexture = rt;
  under->backgroundColor = Color(1, 0, 0, 1);
  under->orthographicSize = 0.5f;
  under->depth = -1;
  cam->clearFlags = CameraClearFlags::Nothing;
  cam->cullingMask = 0;
  Step();
  EXPECT_EQ(At(4, 4), (Color32{0, 0, 255, 255}));  // under: clear red, sprite blue
  under->depth = 1;
  cam->clearFlags = CameraClearFlags::SolidColor;
  Step();  // cam clears black first, then under clears red and draws
  EXPECT_EQ(At(4, 4), (Color32{0, 0, 255, 255}));
  under->clearFlags = CameraClearFlags::Nothing;
  under->cullingMask = 0;
  Step();
  EXPECT_EQ(At(4, 4), (Color32{0, 0, 0, 255}));
  EXPECT_EQ(Camera::allCameras().front(), cam);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  cam->gameObject()->tag = "MainCamera";
  EXPECT_EQ(Camera::main(), cam);
  cam->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  cam->SetEnabled(true);
  cam->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, CameraWithoutTargetDrawsTheScreen) {
  Screen::SetResolution(16, 8);
  auto* o = SceneObject::Create("main");
  o->transform()->SetPosition({0, 0, -10});
  auto* c = o->AddComponent<Camera>();
  c->backgroundColor = Color(0, 1, 0, 1);
  Step();
  EXPECT_EQ(Graphics::screen().width(), 16);
  EXPECT_EQ(Graphics::screen().Row(7)[15], (Color32{0, 255, 0, 255}));
  auto shot = Texture2D::Create(16, 8);
  EXPECT_TRUE(shot->ReadPixels(Rect(0, 0, 16, 8), 0, 0));  // no active target: the screen
  EXPECT_EQ(shot->GetPixel32(0, 0), (Color32{0, 255, 0, 255}));
  Screen::Reset();
}

}  // namespace

// The silhouette switch over a dark cover quad whose mask is scratched on
// its left half: covered pixels come out white with their own alpha over the
// background, scratched ones as the background, whatever the cover's colour.
class SilhouetteTest : public CameraTest {
 protected:
  void SetUp() override {
    CameraTest::SetUp();
    auto cover = Solid(8, 8, {30, 20, 10, 255});
    cover->SetPixel32(6, 6, {30, 20, 10, 128});
    cover->Apply();
    auto mask = Texture2D::Create(8, 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) mask->SetPixel32(x, y, {0, 0, 0, uint8_t(x < 4 ? 255 : 0)});
    mask->Apply();
    auto* o = SceneObject::Create("cover");
    o->AddComponent<MeshFilter>()->mesh = Mesh::Quad();
    auto m = Material::Create("Custom/Cover");
    m->SetMainTexture(cover);
    m->SetTexture("_EraseTex", mask);
    o->AddComponent<MeshRenderer>()->SetSharedMaterial(m);
    cam->silhouette = true;
  }
};

TEST_F(SilhouetteTest, CoverReadsWhiteAndScratchesReadAsTheBackground) {
  cam->Render();
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      Color32 want = x < 4 ? Color32{0, 0, 0, 255} : Color32{255, 255, 255, 255};
      if (x == 6 && y == 6) want = {128, 128, 128, 255};
      EXPECT_EQ(At(x, y), want) << x << "," << y;
    }
}

TEST_F(SilhouetteTest, WithoutClearingTheSilhouetteLiesOverTheTargetsContent) {
  cam->clearFlags = CameraClearFlags::Nothing;
  rt->Fill({0, 0, 255, 255});
  cam->Render();
  EXPECT_EQ(At(1, 1), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(At(5, 1), (Color32{255, 255, 255, 255}));
  EXPECT_EQ(At(6, 6), (Color32{128, 128, 255, 255}));
  // Off, the same camera draws the cover's own colours.
  cam->silhouette = false;
  cam->Render();
  EXPECT_EQ(At(5, 1), (Color32{30, 20, 10, 255}));
}

// Every alpha a cover can leave, over opaque backgrounds of every kind: the
// silhouette is white of that alpha laid over the background, to the bit.
// The last rows are wholly opaque, then wholly transparent.
TEST_F(SilhouetteTest, EachAlphaGivesWhiteOfThatAlphaOverTheBackground) {
  const int w = 18, h = 20;  // rows of whole vector groups and a tail
  auto wide = RenderTexture::Create(w, h);
  cam->targetTexture = wide;
  auto cover = Texture2D::Create(w, h);
  auto alpha = [&](int i) { return uint8_t(i < w * 16 ? i % 256 : (i < w * 18 ? 255 : 0)); };
  for (int i = 0; i < w * h; ++i)
    cover->mutableData()[i] = {uint8_t(i * 7), uint8_t(i * 13), uint8_t(i), alpha(i)};
  cover->Apply();
  auto* o = SceneObject::Find("cover");
  o->transform()->SetLocalScale({float(w) / h, 1, 1});
  const auto& m = o->GetComponent<MeshRenderer>()->material();
  m->SetMainTexture(cover);
  auto clear = Texture2D::Create(w, h);
  clear->Fill({0, 0, 0, 0});
  m->SetTexture("_EraseTex", clear);
  struct ResetOptions {
    ~ResetOptions() { engine::Rasterizer::ResetOptions(); }
  } reset;
  using engine::SimdLevel;
  for (SimdLevel level : {SimdLevel::Avx2, SimdLevel::Sse2, SimdLevel::Scalar})
    for (Color bg : {Color(0, 0, 0, 1), Color(1, 1, 1, 1), Color(0.2f, 0.6f, 0.9f, 1)}) {
      engine::Rasterizer::options().simd = level;
      cam->backgroundColor = bg;
      cam->Render();
      for (int i = 0; i < w * h; ++i) {
        Color32 want = engine::pixel::ToColor32(bg);
        engine::pixel::BlendOver(want, {255, 255, 255, alpha(i)});
        ASSERT_EQ(wide->data()[i], want) << "alpha " << int(alpha(i)) << " over " << bg.r << ","
                                         << bg.g << " at SIMD level " << int(level);
      }
    }
}
