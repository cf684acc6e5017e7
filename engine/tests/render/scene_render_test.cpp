/*
 * Checks the path from files on disk to pixels on the screen. Each test writes PNG, JSON, material
 * or mesh files into a temporary asset root, and the drawing tests then load a build list and its
 * first scene, step frames and compare single pixels of the screen texture. The engine state
 * involved is static, so the fixture resets it around each test, and types and asset root have to
 * be set before a scene is loaded. Other tests stop before drawing and check that broken files
 * give a null result or a message naming the problem.
 */
#include <gtest/gtest.h>

#include "engine/core/file_util.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/material_asset.h"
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
  // The base set-up runs first, then the static state is emptied and filled again. Clearing the
  // registry before registering leaves it holding just the render types, whatever an earlier test
  // registered. Paths inside scene files, such as art/red.png, resolve against the root set here.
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
  // Takes a path relative to the asset root and makes its parent folders first. The ASSERT returns
  // from this helper alone: a failed write marks the test as failed, but the calling test carries
  // on.
  void Write(const std::string& rel, const std::string& bytes) {
    std::string path = assets.File(rel);
    files::CreateDirectories(files::ParentPath(path));
    ASSERT_TRUE(files::WriteFileAtomic(path, bytes));
  }
  // Returns the encoded file bytes, not a path; pass them to Write to get a file.
  static std::string Png(int w, int h, Color32 c) {
    auto t = Texture2D::Create(w, h);
    t->Fill(c);
    return t->EncodeToPNG();
  }
  // googletest builds a new fixture object per test, so no test sees files written by another.
  engine::testing::TempDir assets;
};

TEST_F(SceneRenderTest, SceneFileCameraDrawsSpritesFromPngs) {
  Write("art/red.png", Png(400, 400, {255, 0, 0, 255}));   // 4 units: fills the view
  Write("art/blue.png", Png(100, 100, {0, 0, 255, 255}));  // 1 unit = 4 px
  // At orthographic size 1 the view is 2 units high, so 8 pixels give 4 per unit. The front
  // sprite's centre at (0.5, 0.5) lands on pixel (6, 6), and its 4 pixel side spans 4 to 8 on both
  // axes. Its sortingOrder of 1 puts it over the red one, which has the same depth.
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
  // Rows count from the bottom. Row 5 is inside the blue square, and row 3 in the same column is
  // just below it, so red shows there.
  EXPECT_EQ(s.Row(1)[1], (Color32{255, 0, 0, 255}));
  EXPECT_EQ(s.Row(5)[5], (Color32{0, 0, 255, 255}));  // the front sprite's 4x4 at (4..8, 4..8)
  EXPECT_EQ(s.Row(3)[5], (Color32{255, 0, 0, 255}));
  auto tex = Resources::LoadAsset<Texture2D>("art/blue.png");
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->width(), 100);
  // Textures and sprites from files are named after the file.
  EXPECT_EQ(tex->name(), "blue");
  auto* front = SceneObject::Find("Front")->GetComponent<SpriteRenderer>();
  // Guards the dereferences in the two checks that follow.
  ASSERT_TRUE(front->sprite && front->sprite->texture());
  EXPECT_EQ(front->sprite->texture()->name(), "blue");
  EXPECT_EQ(front->sprite->name(), "blue");
}

TEST_F(SceneRenderTest, ParticleSystemsAreDrawnAsSquaresOfTheirSizeAndColour) {
  // As a plain sprite at 100 pixels per unit this image would be 0.16 units wide, under one screen
  // pixel. The 4 pixel square expected below can therefore come only from startSize.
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
  // One unit centred on the origin is 4 pixels around the screen's middle at 4, hence 2 to 6 on
  // each axis. Zero speed and a zero shape scale keep the particle there, and maxParticles holds
  // the count at one despite the high emission rate.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool inside = x >= 2 && x < 6 && y >= 2 && y < 6;
      EXPECT_EQ(s.Row(y)[x], inside ? (Color32{255, 0, 0, 255}) : (Color32{0, 255, 0, 255}))
          << x << "," << y;
    }
}

// Covers two ways to fail: a file that exists but can't be decoded, which must also fill the error
// text, and a name with no file behind it. Both give null.
TEST_F(SceneRenderTest, BrokenPngIsAnErrorNotACrash) {
  Write("art/bad.png", "definitely not a png");
  std::string error;
  EXPECT_EQ(Resources::LoadAsset<Sprite>("art/bad.png", &error), nullptr);
  EXPECT_NE(error.find("PNG"), std::string::npos) << error;
  EXPECT_EQ(Resources::Load<Sprite>("nothing_here"), nullptr);
}

}  // namespace

// Materials, meshes and layers authored in files: a cover quad whose mask is
// painted on its left half shows the cover only on the right.
class AuthoredMaterialTest : public SceneRenderTest {
 protected:
  // Writes the whole asset set for one scene; only the shader name varies, so the same files serve
  // the drawing test and the validation test. The name is pasted into the JSON unescaped and must
  // not contain quotes or backslashes.
  void WriteCoverScene(const std::string& shader) {
    // Texel for pixel: the view is 8 pixels over the 2-unit quad.
    Write("art/red.png", Png(8, 8, {255, 0, 0, 255}));
    auto mask = Texture2D::Create(8, 8);
    // Only alpha carries the mask: 255 in columns 0 to 3 hides the cover, 0 in columns 4 to 7
    // leaves it. With one texel per pixel, filtering can't blur the edge between columns 3 and 4.
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) mask->SetPixel32(x, y, {0, 0, 0, uint8_t(x < 4 ? 255 : 0)});
    Write("art/mask.png", mask->EncodeToPNG());
    Write("art/quad.mesh", R"({"shape": "quad"})");
    Write("art/cover.mat", R"({"shader": ")" + shader + R"(", "renderQueue": 3000,
        "textures": {"_MainTex": "art/red.png", "_EraseTex": "art/mask.png"},
        "colors": {"_Color": [1, 1, 1, 1]}})");
    // The camera gives no clearFlags, so the green expected under the mask relies on the default
    // clearing to the background colour.
    Write("scenes/WimoWORKS_Intro.json", R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
       "components": [{"type": "Camera", "fields": {"orthographicSize": 1,
          "backgroundColor": [0, 1, 0, 1]}}]},
      {"name": "Cover", "layer": "Erase", "transform": {"scale": [2, 2, 1]}, "components": [
        {"type": "MeshFilter", "fields": {"mesh": "art/quad.mesh"}},
        {"type": "MeshRenderer", "fields": {"material": "art/cover.mat"}}]}]})");
    Write("build.json", R"({"scenes": ["WimoWORKS_Intro"]})");
  }
};

TEST_F(AuthoredMaterialTest, MaterialAndQuadFromFilesDrawTheCoverWhereTheMaskIsEmpty) {
  WriteCoverScene("Custom/Cover");
  ASSERT_TRUE(SceneManager::LoadBuildList(assets.path()));
  ASSERT_TRUE(SceneManager::LoadFirstScene());
  Step();
  EXPECT_EQ(logs().ErrorCount(), 0);
  SceneObject* cover = SceneObject::Find("Cover");
  ASSERT_NE(cover, nullptr);
  // The scene file names the layer, and loading turns "Erase" into its number.
  EXPECT_EQ(cover->layer, 10);
  const RenderTexture& s = Graphics::screen();
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(s.Row(y)[x], (x < 4 ? Color32{0, 255, 0, 255} : Color32{255, 0, 0, 255}))
          << x << "," << y;
}

TEST_F(AuthoredMaterialTest, ValidationNamesAnUnknownShaderAndBrokenAssets) {
  WriteCoverScene("Custom/Nope");
  // Validation works from the files alone; no scene is loaded here. The shader problem has to come
  // first in the list, and the emptiness check protects the index.
  std::vector<std::string> problems = SceneManager::Validate(assets.path());
  ASSERT_FALSE(problems.empty());
  EXPECT_NE(problems[0].find("unknown shader 'Custom/Nope'"), std::string::npos) << problems[0];

  // Pairs a malformed text with a fragment its error must contain, so the rest of the wording can
  // change freely. The mesh cases below reuse the type.
  struct Case {
    const char* text;
    const char* error;
  } materials[] = {
      {"[]", "must be a JSON object"},
      {R"({"textures": {}})", "needs \"shader\""},
      {R"({"shader": "Custom/Cover", "textures": {"_MainTex": "art/none.png"}})", "'_MainTex'"},
      {R"({"shader": "Custom/Cover", "colors": {"_Color": [1]}})", "expected [r, g, b]"},
      {R"({"shader": "Custom/Cover", "ints": {"_X": 0.5}})", "expected a whole number"},
      {R"({"shader": "Custom/Cover", "shine": {}})", "unknown key 'shine'"},
  };
  for (const Case& c : materials) {
    // Declared inside the loop so that a message from the previous case can't satisfy this one.
    std::string error;
    EXPECT_FALSE(MaterialAsset::Parse(c.text, &error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << ": " << error;
  }
  // The last two cases differ in kind: index 1 is out of range when there is a single vertex,
  // while two indices can't form a triangle even though both are in range.
  Case meshes[] = {{R"({"shape": "disc"})", "unknown mesh shape"},
                   {R"({"vertices": [[0, 0]]})", "[x, y, z]"},
                   {R"({"vertices": [[0, 0, 0]], "triangles": [0, 0, 1]})", "name a vertex"},
                   {R"({"vertices": [[0, 0, 0]], "triangles": [0, 0]})", "three indices"}};
  for (const Case& c : meshes) {
    std::string error;
    EXPECT_FALSE(ParseMeshAsset(c.text, &error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << ": " << error;
  }
}
