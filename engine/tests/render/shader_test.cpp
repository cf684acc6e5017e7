/*
 * Renders one sprite through an orthographic camera into a 4x4 texture and checks the pixels a
 * shader leaves there. The fixture builds camera, target and sprite before each test; a test then
 * gives the sprite a material, sets textures, tint or clear flags, renders, and reads either the
 * red channel as text or exact Color32 values. Shaders are found by name or registered as small
 * structs with a blend mode, Prepare and Shade. Row 0 of the target is the bottom one, so expected
 * strings, which run from the top, begin with row 3.
 */
#include "engine/render/shader.h"

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/test_world.h"

namespace {

using namespace engine;

// One 4x4 opaque red sprite filling a 4x4 target (1 unit = 4 px) over black.
class ShaderTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    rt = RenderTexture::Create(4, 4);
    auto* o = SceneObject::Create("cam");
    o->transform()->SetPosition({0, 0, -10});
    cam = o->AddComponent<Camera>();
    // Half the view height in units: the view is 1 unit tall, just as the sprite is with 4 texels
    // at 4 per unit.
    cam->orthographicSize = 0.5f;
    cam->targetTexture = rt;
    cam->backgroundColor = Color(0, 0, 0, 1);
    auto tex = Texture2D::Create(4, 4);
    tex->Fill({255, 0, 0, 255});
    tex->filterMode = FilterMode::Point;
    sprite = SceneObject::Create("sprite")->AddComponent<SpriteRenderer>();
    sprite->sprite = Sprite::Create(tex, Rect(0, 0, 4, 4), {0.5f, 0.5f}, 4.0f);
  }
  void TearDown() override {
    EngineTest::TearDown();
    Graphics::Reset();
  }
  // Renders and returns the red channel row by row from the top, as text.
  std::string Reds() {
    cam->Render();
    std::string s;
    for (int y = 3; y >= 0; --y) {
      for (int x = 0; x < 4; ++x) s += rt->Row(y)[x].r > 127 ? '#' : '.';
      // y is 0 only in the bottom row, so slashes stand between rows and none trails.
      s += y ? "/" : "";
    }
    return s;
  }
  std::shared_ptr<RenderTexture> rt;
  Camera* cam = nullptr;
  SpriteRenderer* sprite = nullptr;
};

TEST_F(ShaderTest, MaskCutsByMatrixAndInvertReversesIt) {
  auto mat = Material::Create("Masked/Mask");
  // Mask: left half opaque.
  auto mask = Texture2D::Create(2, 1);
  // Point filtering keeps the cut sharp. Pixel centres fall at u = 0.125, 0.375, 0.625 and 0.875,
  // so two columns read the opaque texel and two the transparent one.
  mask->filterMode = FilterMode::Point;
  mask->SetPixel32(0, 0, {255, 255, 255, 255});
  mat->SetTexture("_MaskTex", mask);
  // Local sprite space is -0.5..0.5: map it onto the unit square.
  mat->SetMatrix("_MaskMatrix", Matrix4x4::Translate({0.5f, 0.5f, 0}));
  sprite->SetSharedMaterial(mat);
  EXPECT_EQ(Reds(), "##../##../##../##..");
  mat->SetInt("_Invert", 1);
  EXPECT_EQ(Reds(), "..##/..##/..##/..##");
  // Outside the mask's unit square the mask is empty: scaled down to the
  // middle, the plain cut shows only that square.
  mat->SetInt("_Invert", 0);
  mask->Fill({255, 255, 255, 255});
  // Scale applies first, then the shift: centres at local -0.375, -0.125, 0.125 and 0.375 land at
  // -0.25, 0.25, 0.75 and 1.25, so only the middle two are inside the mask, in x and in y.
  mat->SetMatrix("_MaskMatrix",
                 Matrix4x4::Translate({0.5f, 0.5f, 0}) * Matrix4x4::Scale({2, 2, 1}));
  EXPECT_EQ(Reds(), "..../.##./.##./....");
}

TEST_F(ShaderTest, UntouchedDefaultMaskInvertedShowsTheWholeSprite) {
  auto mat = Material::Create("Masked/Mask");
  mat->SetTexture("_MaskTex", Texture2D::Create(5, 5));  // a new texture: transparent
  mat->SetInt("_Invert", 1);
  sprite->SetSharedMaterial(mat);
  EXPECT_EQ(Reds(), "####/####/####/####");
  auto plain = Material::Create("Masked/Mask");  // no mask texture at all
  sprite->SetSharedMaterial(plain);
  EXPECT_EQ(Reds(), "####/####/####/####");
}

TEST_F(ShaderTest, RevealShowsWherePaintedAndCoverWhereNot) {
  auto paint = RenderTexture::Create(4, 4);
  paint->filterMode = FilterMode::Point;
  // Top left and bottom right. The paint is black but opaque: its alpha selects pixels, and the
  // red that shows comes from the picture.
  paint->Row(3)[0] = {0, 0, 0, 255};
  paint->Row(0)[3] = {0, 0, 0, 255};
  auto reveal = Material::Create("Custom/Reveal");
  reveal->SetTexture("_ReplaceTex", sprite->sprite->texture());
  reveal->SetTexture("_EraseTex", paint);
  sprite->SetSharedMaterial(reveal);
  EXPECT_EQ(Reds(), "#.../..../..../...#");
  auto cover = Material::Create("Custom/Cover");
  cover->SetMainTexture(sprite->sprite->texture());
  cover->SetTexture("_EraseTex", paint);
  sprite->SetSharedMaterial(cover);
  EXPECT_EQ(Reds(), ".###/####/####/###.");
}

TEST_F(ShaderTest, StampEraseTakesAlphaOutOfTheTarget) {
  rt->Fill({10, 20, 30, 200});
  // Without this the camera would clear the filled pixels to its background before the erase could
  // act on them.
  cam->clearFlags = CameraClearFlags::Nothing;
  auto erase = Material::Create("Custom/StampErase");
  sprite->SetSharedMaterial(erase);
  sprite->color = Color(1, 1, 1, 0.5f);
  cam->Render();
  // Texture alpha 1 times tint alpha 0.5 takes away half of 200; the colour channels stay as they
  // were.
  EXPECT_EQ(rt->Row(1)[1], (Color32{10, 20, 30, 100}));
  auto paint = Material::Create("Custom/StampPaint");
  sprite->SetSharedMaterial(paint);
  sprite->color = Color::white();
  cam->Render();
  EXPECT_EQ(rt->Row(1)[1], (Color32{255, 0, 0, 255}));
}

TEST_F(ShaderTest, SilhouetteIsWhiteWhereOpaque) {
  auto tex = sprite->sprite->texture();
  // Partly transparent texels count as background: alpha 100 comes out black just like alpha 0,
  // and neither gives a grey.
  tex->SetPixel32(0, 0, {255, 0, 0, 100});
  tex->SetPixel32(1, 0, {0, 0, 0, 0});
  auto mat = Material::Create("Custom/Silhouette");
  sprite->SetSharedMaterial(mat);
  cam->Render();
  EXPECT_EQ(rt->Row(0)[0], (Color32{0, 0, 0, 255}));
  EXPECT_EQ(rt->Row(0)[1], (Color32{0, 0, 0, 255}));
  EXPECT_EQ(rt->Row(0)[2], (Color32{255, 255, 255, 255}));
}

TEST_F(ShaderTest, AdditiveAddsWeightedByAlpha) {
  cam->backgroundColor = Color(0, 0, 1, 1);
  auto mat = Material::Create("Custom/Additive");
  sprite->SetSharedMaterial(mat);
  sprite->color = Color(1, 1, 1, 0.2f);
  cam->Render();
  // Red gains 255 * 0.2 = 51 and blue keeps its full 255; ordinary alpha blending would have
  // lowered blue to 204.
  EXPECT_EQ(rt->Row(2)[2], (Color32{51, 0, 255, 255}));
}

// A program added from outside the module is one struct and one line.
struct Inverted {
  static constexpr pixel::BlendMode kBlend = pixel::BlendMode::Opaque;
  static void Prepare(const DrawProperties& m, ShaderUniforms& u) {
    u.tex[0].Bind(m.FindTexture("_MainTex"));
  }
  // The tint parameter is unnamed because it is ignored. With opaque blending the result replaces
  // the target, so red becomes (0, 255, 255) with its alpha unchanged.
  static Color32 Shade(const ShaderUniforms& u, const Fragment& f, Color32) {
    Color32 c = u.tex[0].Sample(f.u, f.v);
    return {uint8_t(255 - c.r), uint8_t(255 - c.g), uint8_t(255 - c.b), c.a};
  }
};

TEST_F(ShaderTest, RegisteredProgramsAreFoundByName) {
  // Shows that the later match comes from Register, so no earlier code in the process may have
  // used this name.
  EXPECT_EQ(Shader::Find("Test/Inverted"), nullptr);
  const Shader* s = Shader::Register<Inverted>("Test/Inverted");
  EXPECT_EQ(Shader::Find("Test/Inverted"), s);
  auto mat = std::make_shared<Material>(s);
  sprite->SetSharedMaterial(mat);
  cam->Render();
  EXPECT_EQ(rt->Row(0)[0], (Color32{0, 255, 255, 255}));
  for (const char* n :
       {"Sprites/Default", "Masked/Mask", "Custom/Reveal", "Custom/Cover", "Custom/StampPaint",
        "Custom/StampErase", "Custom/Additive", "UI/Default", "Custom/Silhouette"})
    EXPECT_NE(Shader::Find(n), nullptr) << n;
  Material unknown("No/Such");
  EXPECT_EQ(unknown.shader()->name(), "Sprites/Default");
  EXPECT_TRUE(logs().Contains("unknown shader"));
}

// Sprites/Default without the rasterizer's copy paths.
struct PlainSprite {
  static constexpr pixel::BlendMode kBlend = pixel::BlendMode::Alpha;
  static void Prepare(const DrawProperties& m, ShaderUniforms& u) {
    u.tex[0].Bind(m.FindTexture("_MainTex"));
  }
  static Color32 Shade(const ShaderUniforms& u, const Fragment& f, Color32 tint) {
    return pixel::Mul(u.tex[0].Sample(f.u, f.v), tint);
  }
};

TEST_F(ShaderTest, ScaledSpritesMatchTheGeneralPath) {
  auto tex = Texture2D::Create(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      tex->SetPixel32(x, y,
                      {uint8_t(60 * x), uint8_t(70 * y), 200, uint8_t(x == 3 ? 0 : 100 + 50 * y)});
  sprite->sprite = Sprite::Create(tex, Rect(0, 0, 4, 4), {0.5f, 0.5f}, 8.0f);  // half the view
  // Half a unit scaled by 2 and 1.5 gives 4 by 3 pixels. The lower and upper edges lie at 0.5 and
  // 3.5, exactly on pixel centres, so both paths must also agree on which edge rows are drawn.
  sprite->transform()->SetLocalScale({2, 1.5f, 1});
  sprite->color = Color(1, 0.5f, 1, 0.75f);
  auto plain = std::make_shared<Material>(Shader::Register<PlainSprite>("Test/PlainSprite"));
  for (FilterMode f : {FilterMode::Point, FilterMode::Bilinear}) {
    tex->filterMode = f;
    sprite->SetSharedMaterial(SpriteRenderer::defaultMaterial());
    cam->Render();
    // Copied out, since the second render overwrites the same target.
    std::vector<Color32> fast(rt->data(), rt->data() + 16);
    sprite->SetSharedMaterial(plain);
    cam->Render();
    std::vector<Color32> general(rt->data(), rt->data() + 16);
    EXPECT_EQ(fast, general) << int(f);
  }
}

TEST_F(ShaderTest, RendererMaterialIsAnInstanceOfTheShared) {
  auto shared = Material::Create("Sprites/Default");
  sprite->SetSharedMaterial(shared);
  auto* other = SceneObject::Create("other")->AddComponent<SpriteRenderer>();
  other->SetSharedMaterial(shared);
  // The first material() call gives this renderer its own copy, so the tint doesn't reach the
  // shared material or the other sprite.
  sprite->material()->SetColor(Color(0, 1, 0, 1));
  EXPECT_EQ(shared->color(), Color::white());
  EXPECT_EQ(other->sharedMaterial(), shared);
  EXPECT_NE(sprite->sharedMaterial(), shared);
  EXPECT_EQ(sprite->material(), sprite->sharedMaterial());  // copied once
  cam->backgroundColor = Color(0, 0, 1, 1);
  cam->Render();
  // Black rather than the blue background proves the sprite was drawn, with its own tint.
  EXPECT_EQ(rt->Row(1)[1], (Color32{0, 0, 0, 255}));  // red x green tint
}

}  // namespace
