// Scratch-off covers: the mask under the tool, progress read from the
// completion camera's silhouette while the tool is held, covers whose size
// leaves uncounted pixels, mirrored covers and the coins.

#include "game/activities/erase_layer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/rasterizer.h"
#include "engine/render/shader.h"
#include "engine/scene/scene_manager.h"
#include "game/activities/reveal_brush.h"
#include "game/templates/template_types.h"
#include "game/tests/activities/reveal_fixture.h"

namespace {

using engine::Vector2;
using game::EraseLayer;
using game::Tool;

TEST(RevealStampTest, DiscsAndBarsAreSizedAndTurnedAlongTheMove) {
  namespace r = game::reveal;
  struct Case {
    Vector2 from, to;
    float shrink;
    engine::Vector3 position, scale;
    float angle;
  } cases[] = {
      {{0, 0}, {3, 4}, 1, {1.5f, 2, 0}, {5 * 100 / 128.0f, 50 / 128.0f, 1}, 53.130102f},
      {{0, 0},
       {3, 4},
       1.1f,
       {1.5f, 2, 0},
       {5 * 100 / 128.0f / 1.1f, 50 / 128.0f / 1.1f, 1 / 1.1f},
       53.130102f},
      {{1, 1}, {1, 0}, 1, {1, 0.5f, 0}, {100 / 128.0f, 50 / 128.0f, 1}, -90},
      // Shorter than 1e-5: not turned.
      {{0, 0},
       {5e-6f, 5e-6f},
       1,
       {2.5e-6f, 2.5e-6f, 0},
       {7.071e-6f * 100 / 128, 50 / 128.0f, 1},
       0},
  };
  for (const Case& c : cases) {
    r::Stamp s = r::Bar(c.from, c.to, 50, 128, c.shrink);
    EXPECT_NEAR(s.position.x, c.position.x, 1e-6f);
    EXPECT_NEAR(s.position.y, c.position.y, 1e-6f);
    EXPECT_EQ(s.position.z, 0);
    EXPECT_NEAR(s.scale.x, c.scale.x, 1e-5f);
    EXPECT_NEAR(s.scale.y, c.scale.y, 1e-6f);
    EXPECT_NEAR(s.scale.z, c.scale.z, 1e-6f);
    EXPECT_NEAR(s.angle, c.angle, 1e-3f);
  }
  r::Stamp d = r::Disc({1, 2}, 50, 128);
  EXPECT_EQ(d.position, (engine::Vector3{1, 2, 0}));
  EXPECT_EQ(d.angle, 0);
  EXPECT_EQ(d.scale, (engine::Vector3{50 / 128.0f, 50 / 128.0f, 50 / 128.0f}));
  EXPECT_FLOAT_EQ(r::Disc({0, 0}, 50, 128, 1.1f).scale.x, 50 / 128.0f / 1.1f);
}

class EraseLayerTest : public game::testing::RevealTest {
 protected:
  std::vector<game::testing::SceneSpec> ExtraScenes() override {
    using game::testing::CoverJson;
    using game::testing::RevealToolJson;
    const std::string tool = RevealToolJson("tool", {3, -2, 0}, 0.3f, 0);
    const std::string setup = R"({"name": "setup", "components": [{"type": "Erase"}]},)";
    return {
        game::testing::CoinScene(
            "Scratch99", "Template",
            CoverJson("plain", "resources/cover99.png", {-1, 0}) + tool + setup),
        game::testing::CoinScene(
            "Scratch101", "Template",
            CoverJson("plain", "resources/cover101.png", {-1, 0}) + tool + setup),
        game::testing::CoinScene(
            "ScratchDark", "Template",
            CoverJson("plain", "resources/dark99.png", {-1, 0}) + tool + setup),
        game::testing::CoinScene("Mirrored", "Template",
                                 CoverJson("plain", "resources/halves99.png", {-1, 0}, -1) + tool),
        game::testing::CoinScene("Blocks8", "Template", Blocks8()),
        game::testing::CoinScene("NoTool", "Template",
                                 CoverJson("plain", "resources/cover99.png", {-1, 0}))};
  }
  static std::string Blocks8() {
    std::string cover = game::testing::CoverJson("plain", "resources/cover99.png", {-1, 0});
    cover.insert(cover.find(R"("referenceSprite")"), R"("maxBlockCount": 8, )");
    return cover;
  }
  EraseLayer* Layer() const { return Find<EraseLayer>("plain"); }
  Tool* TheTool() const { return Find<Tool>("tool"); }
  // Rubs the whole cover, then keeps holding the tool still for a full pass.
  void RubAll() {
    Rub(TheTool(), {-1, 0}, 0.6f);
    HoldAt(TheTool(), {-1, 0}, 12);
  }
};

TEST_F(EraseLayerTest, FirstFrameSetsUpTheMaskCamerasAndMaterial) {
  StartIn("Scratch99");
  EraseLayer* l = Layer();
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->gameObject()->layer, 8);
  EXPECT_EQ(l->transform()->localPosition(), (engine::Vector3{-1, 0, 0}));
  EXPECT_EQ(l->transform()->localScale(), (engine::Vector3{0.99f, 0.99f, 1}));
  ASSERT_TRUE(l->mask());
  EXPECT_EQ(l->mask()->width(), 99);
  EXPECT_EQ(MaskAlpha(*l->mask(), l->transform(), {-1, 0}), 0);
  EXPECT_EQ(l->eraseCamera->transform()->localPosition(), (engine::Vector3{-1, 0, -10}));
  EXPECT_FLOAT_EQ(l->eraseCamera->orthographicSize, 0.495f);
  EXPECT_EQ(l->eraseCamera->clearFlags, engine::CameraClearFlags::Nothing);
  EXPECT_FLOAT_EQ(l->completionCamera->orthographicSize, 0.495f);
  EXPECT_EQ(l->completionTexturePixels, 99.0f * 99.0f);
  EXPECT_EQ(l->blockProgress.size(), 9u);
  EXPECT_FLOAT_EQ(l->eraseSize, 30);
  EXPECT_FALSE(engine::SceneObject::Find("plain_cover"));
  EXPECT_EQ(l->meshRend->sharedMaterial()->GetTexture("_EraseTex"), l->mask());
  // Erase hides the stamps' layer from the main camera.
  EXPECT_EQ(engine::Camera::main()->cullingMask & 0x200, 0);
  for (const auto& e : logs().entries())
    EXPECT_EQ(e.message.find("EraseLayer"), std::string::npos) << e.message;
}

TEST_F(EraseLayerTest, DiscAndBarClearTheCoverUnderTheToolAndStillMovesMakeNoStamp) {
  StartIn("Scratch99");
  EraseLayer* l = Layer();
  HoldAt(TheTool(), {-1.2f, 0});
  const engine::Transform* t = l->transform();
  EXPECT_EQ(MaskAlpha(*l->mask(), t, {-1.2f, 0}), 255);
  EXPECT_EQ(MaskAlpha(*l->mask(), t, {-1.2f, 0.2f}), 0);
  EXPECT_EQ(MaskAlpha(*l->mask(), t, {-1.05f, 0.12f}), 0);
  EXPECT_EQ(StampCount(), 1);
  HoldAt(TheTool(), {-0.9f, 0});
  EXPECT_EQ(StampCount(), 3);  // a disc and a bar more
  EXPECT_EQ(MaskAlpha(*l->mask(), t, {-0.9f, 0}), 255);
  // Beside the middle of the move: only the bar reaches there.
  EXPECT_EQ(MaskAlpha(*l->mask(), t, {-1.05f, 0.12f}), 255);
  EXPECT_EQ(MaskAlpha(*l->mask(), t, {-1.05f, 0.2f}), 0);
  // 0.01 or less: nothing new.
  HoldAt(TheTool(), {-0.9f, 0.01f});
  EXPECT_EQ(StampCount(), 3);
  // Stamps go after 0.1 s; the mask keeps what they did.
  StepSeconds(0.15f);
  EXPECT_EQ(StampCount(), 0);
  EXPECT_EQ(MaskAlpha(*l->mask(), t, {-1.05f, 0.12f}), 255);
  // The cover itself shows through the main camera where not scratched.
  EXPECT_EQ(l->meshRend->sharedMaterial()->shader()->name(), "Custom/Cover");
}

TEST_F(EraseLayerTest, ProgressIsMeasuredOnlyWhileTheToolIsHeld) {
  StartIn("Scratch99");
  EraseLayer* l = Layer();
  Rub(TheTool(), {-1, 0.3f}, 0.3f);
  HoldAt(TheTool(), {-1, 0.3f}, 10);
  const float held = l->completedProgress;
  EXPECT_GT(held, 0.1f);
  EXPECT_LT(held, 0.98f);
  Hold(TheTool(), false);
  Step();
  EXPECT_FALSE(l->wasDrawing);
  const int block = l->currentBlock;
  // Scratched further while released (the mask only): the count stays.
  MoveTool(TheTool(), {-1, -0.3f});
  Step(20);
  EXPECT_EQ(l->completedProgress, held);
  EXPECT_EQ(l->currentBlock, block);
}

TEST_F(EraseLayerTest, A99CoverCompletesOnceAndPaysItsCoinsOnce) {
  StartIn("Scratch99");
  EraseLayer* l = Layer();
  RubAll();
  EXPECT_TRUE(l->isDone);
  EXPECT_GE(l->completedProgress, 0.98f);
  EXPECT_FALSE(l->meshRend->enabled());
  Step(60);
  EXPECT_EQ(Stored(), 5);
  Rub(TheTool(), {-1, 0}, 0.3f);
  Step(60);
  EXPECT_EQ(Stored(), 5);
}

// 101 = 3 x 33 + 2: two columns and rows are never counted, 3.9 % of the pixels.
TEST_F(EraseLayerTest, A101CoverNeverCompletes) {
  StartIn("Scratch101");
  EraseLayer* l = Layer();
  RubAll();
  EXPECT_FALSE(l->isDone);
  EXPECT_NEAR(l->completedProgress, 99.0f * 99.0f / (101.0f * 101.0f), 0.01f);
  EXPECT_EQ(Stored(), 0);
}

// Dark is a grey sum 299 r + 587 g + 114 b below 255000 x the sensitivity:
// pixels at and next to that limit, for limits whole and not.
TEST_F(EraseLayerTest, PixelsCountAsDarkJustBelowTheGreyLimit) {
  StartIn("Scratch99");
  EraseLayer* l = Layer();
  const engine::Color32 sums[] = {{0, 0, 0, 255},     // 0
                                  {2, 23, 100, 255},  // 25499
                                  {0, 18, 131, 255},  // 25500
                                  {2, 209, 37, 255},  // 127499
                                  {0, 204, 68, 255},  // 127500
                                  {255, 255, 255, 255}};
  struct Row {
    float sensitivity;
    int dark;  // how many of the pixels above, from the first, are dark
  };
  const Row rows[] = {{0.1f, 3},  // 0.1f is a hair above 0.1: 25500 is below it
                      {0.5f, 4},  // exactly 127500, which is not below itself
                      {0.0f, 0},
                      {1.0001f, 6},
                      {std::nanf(""), 0}};
  for (const Row& r : rows) {
    auto target = engine::RenderTexture::Create(6, 1);
    for (int x = 0; x < 6; ++x) target->mutableData()[x] = sums[x];
    l->completionTexture = target;
    l->maxBlockCount = 1;
    l->blockProgress = {0};
    l->currentBlock = 0;
    l->completedProgress = 0;
    l->completionTexturePixels = 6;
    l->completionThresh = 2;  // never done
    l->grayscaleSensitivity = r.sensitivity;
    l->CheckProgress();
    EXPECT_FLOAT_EQ(l->completedProgress, r.dark / 6.0f) << "sensitivity " << r.sensitivity;
  }
}

TEST_F(EraseLayerTest, ADarkCoverStillReadsAsCovered) {
  StartIn("ScratchDark");
  EraseLayer* l = Layer();
  HoldAt(TheTool(), {2, -2}, 12);  // held away from the cover: a full pass, nothing scratched
  EXPECT_EQ(l->completedProgress, 0);
  RubAll();
  EXPECT_TRUE(l->isDone);
}

TEST_F(EraseLayerTest, AMirroredCoverIsShownFlippedOnAForwardLayer) {
  StartIn("Mirrored");
  EraseLayer* l = Layer();
  EXPECT_EQ(l->transform()->localScale(), (engine::Vector3{0.99f, 0.99f, 1}));
  // The completion view, in colour: blue (the cover's right half) on the left.
  l->completionCamera->silhouette = false;
  Step();
  const engine::RenderTexture& view = *l->completionTexture;
  EXPECT_EQ(view.Row(50)[2], (engine::Color32{0, 0, 255, 255}));
  EXPECT_EQ(view.Row(50)[96], (engine::Color32{255, 0, 0, 255}));
}

TEST_F(EraseLayerTest, WithoutAToolTheLayerWaitsAndSaysSoOnce) {
  StartIn("NoTool");
  Step(10);
  int said = 0;
  for (const auto& e : logs().entries()) said += e.message.find("no tool") != std::string::npos;
  EXPECT_EQ(said, 1);
  EXPECT_FALSE(Layer()->isDone);
}

TEST_F(EraseLayerTest, ValidationReportsCoversThatCanNeverComplete) {
  struct Case {
    const char* scene;
    const char* problem;  // empty: none
  } cases[] = {{"Scratch99", ""},
               {"Scratch101", "the cover resources/cover101.png (101 x 101) leaves more uncounted"},
               {"Blocks8", "maxBlockCount 8 is not a perfect square"}};
  for (const Case& c : cases) {
    const auto& list = engine::SceneManager::buildList();
    std::vector<std::string> errors;
    auto scene = engine::SceneManager::ReadScene(
        list.scenes()[static_cast<size_t>(list.IndexOf(c.scene))], &errors);
    ASSERT_TRUE(scene) << c.scene;
    const auto found = game::CheckTemplateScene(*scene);
    if (!*c.problem) {
      EXPECT_TRUE(found.empty()) << c.scene << ": " << found[0];
      continue;
    }
    ASSERT_EQ(found.size(), 1u) << c.scene;
    EXPECT_NE(found[0].find(c.problem), std::string::npos) << found[0];
    EXPECT_NE(found[0].find("object 'plain'"), std::string::npos) << found[0];
  }
}

// The silhouette view rendered whole every frame (its texture marked
// changed) and by the frame render, which redraws only the rows the stamps
// can have changed: the same pixels and progress every frame of a rub.
TEST_F(EraseLayerTest, ARubRenderedWholeOrByChangedRowsGivesTheSamePixelsAndProgress) {
  auto rub = [&](bool whole) {
    game::testing::RubFrames out;
    StartIn("Scratch99");
    EraseLayer* l = Layer();
    const engine::RenderTexture& view = *l->completionTexture;
    for (int f = 0; f < 80; ++f) {
      if (whole) l->completionTexture->MarkChanged();
      const uint64_t before = engine::Rasterizer::stats().pixels;
      if (f == 40 || f == 41) {
        Hold(TheTool(), false);
        Step();
      } else {
        const float x = -1.45f + 0.9f * static_cast<float>((f * 7) % 20) / 20.0f;
        const float y = -0.45f + 0.9f * static_cast<float>(f % 40) / 40.0f;
        HoldAt(TheTool(), {x, y});
      }
      out.Add(view, l->completedProgress, before);
    }
    return out;
  };
  const game::testing::RubFrames whole = rub(true);  // the whole renders first
  game::testing::ExpectTheSameRub(whole, rub(false));
}

}  // namespace
