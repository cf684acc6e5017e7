// A silhouette over an opaque background drawn in the draws themselves (the
// cover and reveal spans laying white of each alpha over the background)
// against the pass after drawing (fast paths off: each draw over
// transparent black, then each pixel turned white over the background): the
// same bits for every alpha, mask, tint, turn and scale, at every SIMD level.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/rasterizer.h"
#include "engine/render/render_texture.h"
#include "engine/render/sorting_layer.h"
#include "engine/render/texture2d.h"
#include "engine/testing/test_world.h"

namespace {

using namespace engine;

class SilhouetteDrawTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Graphics::Reset();
    SortingLayer::Reset();
    view = RenderTexture::Create(40, 36);
    auto* o = SceneObject::Create("cam");
    o->transform()->SetPosition({0, 0, -10});
    cam = o->AddComponent<Camera>();
    cam->orthographicSize = 0.5f;
    cam->targetTexture = view;
    cam->silhouette = true;
    cam->SetEnabled(false);  // rendered by the test only
  }
  void TearDown() override {
    Rasterizer::ResetOptions();
    EngineTest::TearDown();
    Graphics::Reset();
  }
  // A quad of `shader` over a 20 x 18 picture of every alpha through a mask
  // of mixed alphas.
  MeshRenderer* AddQuad(const std::string& shader, Vector3 at, float scale, float turn,
                        Color tint) {
    auto picture = Texture2D::Create(20, 18);
    auto mask = Texture2D::Create(20, 18);
    for (int i = 0; i < 20 * 18; ++i) {
      picture->mutableData()[i] = {uint8_t(i * 7), uint8_t(i * 13), uint8_t(i), uint8_t(i % 256)};
      const int m = (i * 37) % 5;
      mask->mutableData()[i] = {0, 0, 0, uint8_t(m == 0 ? 0 : m == 1 ? 255 : (i * 11) % 256)};
    }
    picture->Apply();
    mask->Apply();
    auto* o = SceneObject::Create("quad");
    o->transform()->SetPosition(at);
    o->transform()->SetLocalScale({scale * 20 / 36, scale * 18 / 36, 1});
    o->transform()->SetRotation(Quaternion::Euler(0, 0, turn));
    o->AddComponent<MeshFilter>()->mesh = Mesh::Quad();
    auto m = Material::Create(shader);
    m->SetTexture(shader == "Custom/Cover" ? "_MainTex" : "_ReplaceTex", picture);
    m->SetTexture("_EraseTex", mask);
    m->SetColor(tint);
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(m);
    return r;
  }
  std::shared_ptr<RenderTexture> view;
  Camera* cam = nullptr;
};

TEST_F(SilhouetteDrawTest, DrawnInTheDrawsGivesThePassAfterDrawingsBits) {
  struct Case {
    const char* shader;
    float scale, turn;
    Color tint;
    bool second;  // a second quad beside the first
  } cases[] = {
      {"Custom/Cover", 1, 0, Color::white(), false},  // one texel a pixel
      {"Custom/Cover", 1.3f, 0, Color::white(), false},        // scaled
      {"Custom/Cover", 1.2f, 30, Color::white(), false},       // turned: the shader's sampling
      {"Custom/Cover", 1, 0, Color(1, 0.5f, 0.2f, 0.6f), false},
      {"Custom/Reveal", 1, 0, Color::white(), false},
      {"Custom/Cover", 2, 0, Color::white(), false},  // two pixels a texel
      {"Custom/Reveal", 0.9f, 15, Color(0.3f, 1, 1, 0.8f), false},
      {"Custom/Cover", 0.5f, 0, Color::white(), true},
  };
  const Color backgrounds[] = {Color(0, 0, 0, 1), Color(1, 1, 1, 1), Color(0.2f, 0.6f, 0.9f, 1)};
  for (const Case& c : cases) {
    std::vector<SceneObject*> made;
    made.push_back(
        AddQuad(c.shader, {c.second ? -0.3f : 0.0f, 0, 0}, c.scale, c.turn, c.tint)
            ->gameObject());
    if (c.second) made.push_back(AddQuad(c.shader, {0.3f, 0, 0}, c.scale, 0, c.tint)->gameObject());
    for (SimdLevel level : {SimdLevel::Avx2, SimdLevel::Sse2, SimdLevel::Scalar})
      for (Color bg : backgrounds) {
        SCOPED_TRACE(std::string(c.shader) + " scale " + std::to_string(c.scale) + " turn " +
                     std::to_string(c.turn) + " level " + std::to_string(int(level)) + " bg " +
                     std::to_string(bg.b));
        cam->backgroundColor = bg;
        Rasterizer::options().simd = level;
        Rasterizer::options().fast_paths = true;
        cam->Render();
        const std::vector<Color32> in_draws(view->data(), view->data() + 40 * 36);
        Rasterizer::options().fast_paths = false;
        cam->Render();
        int differ = 0;
        for (int i = 0; i < 40 * 36; ++i) differ += !(in_draws[i] == view->data()[i]);
        EXPECT_EQ(differ, 0);
      }
    for (SceneObject* o : made) DestroyImmediate(o);
  }
}

}  // namespace
