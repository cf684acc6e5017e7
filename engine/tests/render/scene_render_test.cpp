#include <gtest/gtest.h>

#include "engine/core/file_util.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/render_types.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/testing/test_world.h"

namespace {

using namespace engine;

// A scene file with a camera and sprites loaded from PNG files, drawn to an
// 8x8 screen (one unit = 4 px).
class SceneRenderTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SceneManager::Reset();
    Resources::Reset();
    Graphics::Reset();
    ComponentRegistry::Instance().Clear();
    RegisterRenderTypes(ComponentRegistry::Instance());
    Resources::SetAssetRoot(assets.path());
    Screen::SetResolution(8, 8);
  }
  void TearDown() override {
    SceneManager::Reset();
    Resources::Reset();
    Graphics::Reset();
    Screen::Reset();
    EngineTest::TearDown();
  }
  void Write(const std::string& rel, const std::string& bytes) {
    std::string path = assets.File(rel);
    files::CreateDirectories(files::ParentPath(path));
    ASSERT_TRUE(files::WriteFileAtomic(path, bytes));
  }
  static std::string Png(int w, int h, Color32 c) {
    auto t = Texture2D::Create(w, h);
    t->Fill(c);
    return t->EncodeToPNG();
  }
  engine::testing::TempDir assets;
};

TEST_F(SceneRenderTest, SceneFileCameraDrawsSpritesFromPngs) {
  Write("art/red.png", Png(400, 400, {255, 0, 0, 255}));   // 4 units: fills the view
  Write("art/blue.png", Png(100, 100, {0, 0, 255, 255}));  // 1 unit = 4 px
  Write("scenes/WimoWORKS_Intro.json", R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
     "components": [{"type": "Camera", "fields": {"orthographicSize": 1,
        "clearFlags": "SolidColor", "backgroundColor": [0, 1, 0, 1]}}]},
    {"name": "Back", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "art/red.png"}}]},
    {"name": "Front", "transform": {"position": [0.5, 0.5, 0]},
     "components": [{"type": "SpriteRenderer",
        "fields": {"sprite": "art/blue.png", "sortingOrder": 1, "color": [1, 1, 1, 1]}}]}]})");
  Write("build.json", R"({"scenes": ["WimoWORKS_Intro"]})");
  ASSERT_TRUE(SceneManager::LoadBuildList(assets.path()));
  ASSERT_TRUE(SceneManager::LoadFirstScene());
  Step();
  ASSERT_NE(Camera::main(), nullptr);
  EXPECT_EQ(logs().ErrorCount(), 0);
  const RenderTexture& s = Graphics::screen();
  EXPECT_EQ(s.Row(1)[1], (Color32{255, 0, 0, 255}));
  EXPECT_EQ(s.Row(5)[5], (Color32{0, 0, 255, 255}));  // the front sprite's 4x4 at (4..8, 4..8)
  EXPECT_EQ(s.Row(3)[5], (Color32{255, 0, 0, 255}));
  auto tex = Resources::LoadAsset<Texture2D>("art/blue.png");
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->width(), 100);
}

TEST_F(SceneRenderTest, ParticleSystemsAreDrawnAsSquaresOfTheirSizeAndColour) {
  Write("art/white.png", Png(16, 16, {255, 255, 255, 255}));
  // One still particle of one unit (4 px) at the origin, in front of the clear colour.
  Write("scenes/WimoWORKS_Intro.json", R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
     "components": [{"type": "Camera", "fields": {"orthographicSize": 1,
        "clearFlags": "SolidColor", "backgroundColor": [0, 1, 0, 1]}}]},
    {"name": "Sparks", "components": [{"type": "ParticleSystem", "fields": {
        "play_on_awake": true, "emission_rate": 600, "maxParticles": 1, "startLifetime": 100,
        "startSpeed": 0, "startSize": 1, "startColor": [1, 0, 0, 1], "shapeScale": [0, 0, 0],
        "sprite": "art/white.png"}}]}]})");
  Write("build.json", R"({"scenes": ["WimoWORKS_Intro"]})");
  ASSERT_TRUE(SceneManager::LoadBuildList(assets.path()));
  ASSERT_TRUE(SceneManager::LoadFirstScene());
  Step(2);
  EXPECT_EQ(logs().ErrorCount(), 0);
  const RenderTexture& s = Graphics::screen();
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool inside = x >= 2 && x < 6 && y >= 2 && y < 6;
      EXPECT_EQ(s.Row(y)[x], inside ? (Color32{255, 0, 0, 255}) : (Color32{0, 255, 0, 255}))
          << x << "," << y;
    }
}

TEST_F(SceneRenderTest, BrokenPngIsAnErrorNotACrash) {
  Write("art/bad.png", "definitely not a png");
  std::string error;
  EXPECT_EQ(Resources::LoadAsset<Sprite>("art/bad.png", &error), nullptr);
  EXPECT_NE(error.find("PNG"), std::string::npos) << error;
  EXPECT_EQ(Resources::Load<Sprite>("nothing_here"), nullptr);
}

}  // namespace
