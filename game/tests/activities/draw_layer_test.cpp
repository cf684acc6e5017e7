// Paint-to-reveal layers: painting and erasing the mask by tool relation,
// the picture shown only where painted, the block test over the 6 x 6 grid,
// the fade, the coins and isDone.

#include "game/activities/draw_layer.h"

#include <gtest/gtest.h>

#include "engine/render/rasterizer.h"

#include "game/animation/scripted_animation.h"
#include "game/animation/scripted_animation_controller.h"
#include "game/objects/play_obj.h"
#include "game/tests/activities/reveal_fixture.h"

namespace {

using engine::Vector2;
using game::DrawLayer;
using game::Tool;

class DrawLayerTest : public game::testing::RevealTest {
 protected:
  std::vector<game::testing::SceneSpec> ExtraScenes() override {
    using game::testing::RevealToolJson;
    const std::string scene =
        game::testing::PaintJson("paint", "resources/picture60.png", {-1, 0}, 0) +
        RevealToolJson("brush", {3, -2, 0}, 0.3f, 0) +
        RevealToolJson("eraser", {3, 2, 0}, 0.3f, 1) +
        R"({"name": "setup", "components": [{"type": "Draw"}]},)";
    return {game::testing::CoinScene("Paint", "Template", scene)};
  }
  DrawLayer* Layer() const { return Find<DrawLayer>("paint"); }
  Tool* Brush() const { return Find<Tool>("brush"); }
  Tool* Eraser() const { return Find<Tool>("eraser"); }
  // The completion view taken over by the test: each opaque block of the
  // picture gets `covered` of its 100 pixels painted, and the test restarts.
  void PaintBlocks(int covered) {
    DrawLayer* l = Layer();
    l->completionCamera->SetEnabled(false);
    engine::RenderTexture& view = *l->completionTexture;
    view.Fill({0, 0, 0, 0});
    for (int b = 0; b < 36; ++b) {
      const int x0 = (b % 6) * 10, y0 = (b / 6) * 10;
      for (int i = 0; i < covered; ++i) view.Row(y0 + i / 10)[x0 + i % 10] = {0, 160, 0, 255};
    }
    l->currentBlock = 0;
    l->completedProgress = 0;
    l->blockProgress.assign(36, 0.0f);
  }
  // Frames until the fade starts; -1 when it has not after `max`.
  int FramesUntilFade(int max) {
    for (int i = 1; i <= max; ++i) {
      Step();
      if (Layer()->playingFadeAnimation) return i;
    }
    return -1;
  }
};

TEST_F(DrawLayerTest, FirstFrameSetsUpTheMaskCamerasAndTheFade) {
  StartIn("Paint");
  DrawLayer* l = Layer();
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->gameObject()->layer, 8);
  EXPECT_EQ(l->transform()->localScale(), (engine::Vector3{0.6f, 0.6f, 1}));
  EXPECT_EQ(l->allTools.size(), 2u);
  EXPECT_EQ(l->cam->transform()->localPosition(), (engine::Vector3{-1, 0, -10}));
  EXPECT_FLOAT_EQ(l->cam->orthographicSize, 0.3f);
  EXPECT_FALSE(l->cam->enabled());  // no tool held
  EXPECT_EQ(l->blockProgress.size(), 36u);
  EXPECT_EQ(l->meshRend->sharedMaterial()->GetTexture("_EraseTex"), l->mask());
  EXPECT_EQ(l->meshRend->sharedMaterial()->GetTexture("_ReplaceTex"), l->texture);
  EXPECT_FALSE(engine::SceneObject::Find("paint_picture"));
  EXPECT_EQ(engine::Camera::main()->cullingMask & 0x600, 0);
  auto* fade = l->referenceSprite->GetComponent<game::ScriptedAnimationController>();
  ASSERT_NE(fade, nullptr);
  ASSERT_EQ(fade->animationsSlots().size(), 1u);
  const auto& settings = *fade->animationsSlots()[0].m_animation->settings();
  EXPECT_EQ(settings.keyword(), "fade");
  EXPECT_EQ(settings.preset(), "interactive_ani");
  EXPECT_FLOAT_EQ(settings.speed(), 1.2f);
  EXPECT_FLOAT_EQ(settings.amount(), 100);
  EXPECT_FLOAT_EQ(settings.repeat(), 1);
  EXPECT_TRUE(settings.invert());
  EXPECT_EQ(settings.slot, game::PlayObjEvent::INTERACTIVE);
}

TEST_F(DrawLayerTest, TheOwnToolPaintsTheOtherErasesAndThePictureShowsOnlyWherePainted) {
  StartIn("Paint");
  DrawLayer* l = Layer();
  const engine::Transform* t = l->transform();
  HoldAt(Brush(), {-1.15f, -0.15f});
  EXPECT_EQ(l->cam->cullingMask, 0x200);
  EXPECT_TRUE(l->cam->enabled());
  HoldAt(Brush(), {-1.15f, -0.15f + 0.005f});  // too small a move: no stamp
  EXPECT_EQ(StampCount(), 1);
  HoldAt(Brush(), {-0.85f, 0.15f});  // into the transparent quarter
  Hold(Brush(), false);
  Step();
  EXPECT_EQ(MaskAlpha(*l->mask(), t, {-1.15f, -0.15f}), 255);
  EXPECT_EQ(MaskAlpha(*l->mask(), t, {-1.0f, 0.0f}), 255);  // the bar between
  EXPECT_EQ(MaskAlpha(*l->mask(), t, {-0.8f, -0.2f}), 0);
  // The layer as the completion camera sees it: picture where painted, not in its hole.
  auto seen = [&](Vector2 w) {
    const int x = static_cast<int>((w.x + 1.3f) * 100), y = static_cast<int>((w.y + 0.3f) * 100);
    return l->completionTexture->Row(y)[x];
  };
  EXPECT_EQ(seen({-1.15f, -0.15f}), (engine::Color32{0, 160, 0, 255}));
  EXPECT_EQ(seen({-0.8f, -0.2f}).a, 0);
  EXPECT_EQ(seen({-0.85f, 0.15f}).a, 0);

  // The eraser takes paint out with discs 1.1 times smaller.
  HoldAt(Eraser(), {-1.15f, -0.15f});
  EXPECT_TRUE(l->isErasing);
  EXPECT_EQ(l->cam->cullingMask, 0x400);
  Hold(Eraser(), false);
  Step();
  EXPECT_EQ(MaskAlpha(*l->mask(), t, {-1.15f, -0.15f}), 0);
  EXPECT_EQ(MaskAlpha(*l->mask(), t, {-1.15f - 0.144f, -0.15f}), 255);
  EXPECT_EQ(MaskAlpha(*l->mask(), t, {-1.15f - 0.125f, -0.15f}), 0);
}

// Opaque blocks count k / (n x 0.825); the nine blocks of the transparent
// quarter count 1, once.
TEST_F(DrawLayerTest, BlockValuesProgressAndFramesUntilTheFade) {
  struct Case {
    int covered;       // of the 100 pixels of each opaque block
    float block;       // the value of an opaque block
    float after_pass;  // completedProgress after 36 tests (when not faded)
    int fade_frame;    // -1: no fade within 100 frames
  } cases[] = {
      {50, 50 / 82.5f, 27 * 50 / 82.5f + 9, -1},
      {100, 100 / 82.5f, 0, 28},
      // 31.58 after a pass, 0.82 short: the rest comes by itself at dt a frame.
      {69, 69 / 82.5f, 27 * 69 / 82.5f + 9, 86},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.covered);
    StartIn("Paint");
    PaintBlocks(c.covered);
    if (c.fade_frame < 0) {
      Step(36);
      EXPECT_NEAR(Layer()->blockProgress[0], c.block, 1e-5f);
      EXPECT_EQ(Layer()->blockProgress[35], 1);
      EXPECT_NEAR(Layer()->completedProgress, c.after_pass, 1e-3f);
      Step(72);  // transparent blocks are not counted again
      EXPECT_NEAR(Layer()->completedProgress, c.after_pass, 1e-3f);
      EXPECT_FALSE(Layer()->playingFadeAnimation);
    } else {
      const int frames = FramesUntilFade(120);
      EXPECT_NEAR(frames, c.fade_frame, 1);
      EXPECT_NEAR(Layer()->blockProgress[0], c.block, 1e-5f);
      if (c.fade_frame > 36) {
        EXPECT_GT(Layer()->completedProgress, c.after_pass);
      }
    }
  }
}

// The picture's alpha is counted as it is at each test: wholly transparent
// since, every block counts 1 and the fade starts within a pass.
TEST_F(DrawLayerTest, APictureChangedAfterTheSetUpIsCountedAsItIsNow) {
  StartIn("Paint");
  PaintBlocks(0);
  Step(2);
  EXPECT_FALSE(Layer()->playingFadeAnimation);
  ASSERT_TRUE(Layer()->refTex->Fill({0, 160, 0, 0}));
  PaintBlocks(0);
  EXPECT_NEAR(FramesUntilFade(40), 33, 1);
}

TEST_F(DrawLayerTest, WithoutTheCheckALayerNeverCompletes) {
  StartIn("Paint");
  Layer()->ShoulItCheckIfDone(false);
  PaintBlocks(100);
  Step(100);
  EXPECT_EQ(Layer()->completedProgress, 0);
  EXPECT_FALSE(Layer()->playingFadeAnimation);
}

TEST_F(DrawLayerTest, CoinsArePaidOnceAtTheFadeAndIsDoneWaitsForItsEnd) {
  StartIn("Paint");
  PaintBlocks(100);
  ASSERT_GT(FramesUntilFade(40), 0);
  DrawLayer* l = Layer();
  engine::SceneObject* picture = l->referenceSprite.get();
  EXPECT_TRUE(picture->activeSelf());
  EXPECT_FALSE(l->layerSpriteRenderer->enabled());
  EXPECT_FALSE(l->isDone);
  bool shown_before_done = false;
  for (int i = 0; i < 600 && !l->isDone; ++i) {
    Step();
    shown_before_done = shown_before_done || (!l->isDone && l->layerSpriteRenderer->enabled());
  }
  EXPECT_TRUE(l->isDone);
  EXPECT_TRUE(shown_before_done);
  EXPECT_EQ(l->playObj->AnimationSlotCompletedPercentage(game::PlayObjEvent::INTERACTIVE), 100);
  Step(60);
  EXPECT_EQ(Stored(), 4);
  Step(60);
  EXPECT_EQ(Stored(), 4);
}

// The completion view rendered whole every frame (its texture marked changed,
// so no earlier render counts) and by the frame render, which redraws only
// the rows the stamps can have changed: a rub by the brush, a release and a
// rub by the eraser give the same pixels and progress every frame.
TEST_F(DrawLayerTest, ARubRenderedWholeOrByChangedRowsGivesTheSamePixelsAndProgress) {
  auto rub = [&](bool whole) {
    game::testing::RubFrames out;
    StartIn("Paint");
    DrawLayer* l = Layer();
    const engine::RenderTexture& view = *l->completionTexture;
    for (int f = 0; f < 90; ++f) {
      Tool* t = f < 60 ? Brush() : Eraser();
      if (whole) l->completionTexture->MarkChanged();
      const uint64_t before = engine::Rasterizer::stats().pixels;
      if (f == 30 || f == 31 || f == 60) {
        Hold(Brush(), false);
        Step();
      } else {
        const float x = -1.27f + 0.54f * static_cast<float>((f * 7) % 20) / 20.0f;
        const float y = -0.27f + 0.54f * static_cast<float>(f % 45) / 45.0f;
        HoldAt(t, {x, y});
        Hold(t, false);
      }
      out.Add(view, l->completedProgress, before);
    }
    return out;
  };
  const game::testing::RubFrames whole = rub(true);  // the whole renders first
  game::testing::ExpectTheSameRub(whole, rub(false));
}

}  // namespace
