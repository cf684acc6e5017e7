// The composed image: sizes and caps of the capture, the alpha recovered from
// the renders over black and over white, the stored PNG with its marker
// pixels, the offset keys as shortest float text, the skeletal box, and an
// empty composition removing what was stored.

#include "game/templates/smart_object_generator_template45.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/skeleton_animation.h"
#include "engine/core/file_util.h"
#include "engine/core/screen.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture2d.h"
#include "engine/render_hooks/render_hooks.h"
#include "engine/testing/test_world.h"
#include "game/objects/play_obj.h"
#include "kit/foundation/culture_info.h"
#include "kit/foundation/math_utils.h"
#include "kit/foundation/saved_data/saved_data.h"

namespace {

using engine::Color32;
using engine::SceneObject;
using engine::Vector3;
using game::PlayObj;
using Gen = game::SmartObjectGeneratorTemplate45;
using WimoWORKS::SavedData;

TEST(ComposedImageSizes, FollowTheBoundsAndTheTargetsCaps) {
  struct Case {
    Vector3 extents, scale;
    int w, h, cw, ch;
    float ortho;
  };
  // Pixels are twice the extent, divided by the scale, times 100: extent 1 at scale 0.5 gives 1 *
  // 2 / 0.5 * 100 = 400. The orthographic size is the uncapped height over 400, so 600 gives 1.5
  // and 2000 gives 5. Too tall shrinks both capture sides: 2000 becomes 1536 and 200 * 1536 / 2000
  // = 153.6 becomes 154. Too wide cuts only the width. A width of 0.2 pixels ends as 0.
  const std::vector<Case> cases = {
      {{2, 3, 0}, {1, 1, 1}, 400, 600, 400, 600, 1.5f},
      {{1, 1.5f, 0}, {0.5f, 0.5f, 1}, 400, 600, 400, 600, 1.5f},
      {{1, 10, 0}, {1, 1, 1}, 200, 2000, 154, 1536, 5},  // too tall: smaller, resized later
      {{12, 1, 0}, {1, 1, 1}, 2400, 200, 2048, 200, 0.5f},  // too wide: cropped
      {{0.001f, 1, 0}, {1, 1, 1}, 0, 200, 0, 200, 0.5f},
  };
  for (const Case& c : cases) {
    const Gen::Sizes s = Gen::ComputeSizes(c.extents, c.scale, 2048, 1536);
    EXPECT_EQ(s.w, c.w) << c.extents.x;
    EXPECT_EQ(s.h, c.h) << c.extents.y;
    EXPECT_EQ(s.cw, c.cw) << c.extents.x;
    EXPECT_EQ(s.ch, c.ch) << c.extents.y;
    EXPECT_FLOAT_EQ(s.orthographicSize, c.ortho);
  }
}

// Over black a pixel shows colour times alpha, and over white it shows the same plus 255 minus
// alpha. Alpha is therefore 255 minus the rise from black to white, and the colour is the black
// value divided by alpha. For the first pixel's red, 255 - (255 - 128) = 128, and 128 / 128 gives
// full red. The third pixel rises by the full 255, so its alpha is 0 and there is nothing to
// divide by; it has to come out as all zeros.
TEST(ComposedImageAlpha, IsRecoveredFromTheRendersOverBlackAndWhite) {
  const std::vector<Color32> black = {{128, 0, 0, 255}, {10, 20, 30, 255}, {0, 0, 0, 255},
                                      {64, 64, 64, 255}};
  const std::vector<Color32> white = {{255, 128, 128, 255}, {10, 20, 30, 255},
                                      {255, 255, 255, 255}, {255, 255, 255, 255}};
  std::vector<Color32> out(black.size());
  Gen::RecoverAlpha(black.data(), white.data(), out.data(), out.size());
  EXPECT_EQ(out[0], (Color32{255, 0, 0, 128})) << "half-transparent red";
  EXPECT_EQ(out[1], (Color32{10, 20, 30, 255})) << "opaque";
  EXPECT_EQ(out[2], (Color32{0, 0, 0, 0})) << "nothing drawn";
  EXPECT_EQ(out[3], (Color32{255, 255, 255, 64})) << "channels clamped to 1";
}

class ComposedImageTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Screen::SetResolution(1024, 768);
    SavedData::Init();
    engine::RenderHooks::Install();  // boxes sized from the sprites, as in the game
    smart_ = SceneObject::Create("smart_obj");
    // At this scale a picture one unit across is stored 200 pixels across, and its combined bounds
    // have an extent of 1 instead of 0.5. The sizes expected below build on that.
    smart_->transform()->SetLocalScale({0.5f, 0.5f, 1});
    // This number ends up in the image's file name and in both offset keys, so the 12 in the tests
    // below must follow it.
    smart_->AddComponent<PlayObj>()->imgID = 12;
  }
  void TearDown() override {
    // One test switches the culture, which later number formatting would otherwise pick up.
    WimoWORKS::CultureInfo::SetCurrentCulture("");
    // Saves can still be pending when a test ends, so they have to finish before the world is torn
    // down.
    EXPECT_TRUE(SavedData::WaitForPendingSaves(10));
    engine::RenderHooks::Uninstall();
    EngineTest::TearDown();
  }
  // A 100 x 100 picture (1 x 1 unit) of `c` at `at`, scaled `scale`.
  static SceneObject* Picture(const std::string& name, Color32 c, Vector3 at,
                              Vector3 scale = {1, 1, 1}) {
    auto t = engine::Texture2D::Create(100, 100);
    t->Fill(c);
    SceneObject* o = SceneObject::Create(name);
    o->transform()->SetPosition(at);
    o->transform()->SetLocalScale(scale);
    o->AddComponent<engine::SpriteRenderer>()->sprite = engine::Sprite::Create(t);
    o->AddComponent<PlayObj>();
    return o;
  }
  // Each call makes a new generator, while the smart object stays the same, so a second call
  // replaces or removes what the first one stored.
  Gen* Generate(std::vector<SceneObject*> objects) {
    std::vector<engine::Ref<SceneObject>> refs(objects.begin(), objects.end());
    auto* g = SceneObject::Create("smart_obj_generator")->AddComponent<Gen>();
    g->GenerateSmart(smart_->GetComponent<PlayObj>(), refs);
    return g;
  }
  // The stored image; null when there is none.
  static std::shared_ptr<engine::Texture2D> Stored() {
    const auto bytes = engine::files::ReadFile(Gen::ImagePath(12));
    if (!bytes) return nullptr;
    // The size is only a start: loading takes over the PNG's own size, which is what the tests
    // measure. A file that can't be decoded gives null like a missing one.
    auto t = engine::Texture2D::Create(2, 2);
    return t->LoadImage(*bytes) ? t : nullptr;
  }
  // The stored text is the shortest of its float (no widened digits) and
  // reads back as about `value`.
  static void ExpectOffset(const char* key, float value, const char* starts) {
    const std::string text = SavedData::GetString(key);
    // 99 is far from any offset used here, so text that falls back to it fails the next check.
    const float read = WimoWORKS::MathUtils::ParseFloat(text, 99);
    EXPECT_NEAR(read, value, 1e-6f) << text;
    // Formatting the parsed float again must give the same text. A float widened to double, such
    // as 0.20000000298, would come back shorter and fail.
    EXPECT_EQ(text, WimoWORKS::CultureInfo::CurrentCulture().FormatFloat(read));
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(text.rfind(starts, 0), 0u) << text;
    // Eleven characters fit a sign, "0", the separator and eight decimals, as in "-0.40000001".
    EXPECT_LE(text.size(), 11u) << text;
  }
  SceneObject* smart_ = nullptr;
};

TEST_F(ComposedImageTest, ACompositionIsStoredAsAStraightAlphaPngWithItsMarkersAndOffset) {
  SceneObject* red = Picture("red", {255, 0, 0, 128}, {0.2f, -0.4f, 0});
  Gen* g = Generate({red});
  EXPECT_EQ(Gen::ImagePath(12), engine::Application::persistentDataPath() + "/smart/smartObj_12.png");
  const auto image = Stored();
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(image->width(), 200);
  ASSERT_EQ(image->height(), 200);
  // Straight alpha keeps the red at 255; a premultiplied image would hold 128 here.
  EXPECT_EQ(image->GetPixel32(100, 100), (Color32{255, 0, 0, 128}));
  EXPECT_EQ(image->data()[200], (Color32{255, 255, 255, 26})) << "first pixel of the second row";
  // Index 39998 is the last pixel but one of the last row, the second marker.
  EXPECT_EQ(image->data()[200 * 200 - 2], (Color32{255, 255, 255, 26}));
  // With a single picture the offset is simply that picture's position.
  ExpectOffset("resource_12_offset_x", 0.2f, "0.");
  ExpectOffset("resource_12_offset_y", -0.4f, "-0.");
  EXPECT_FLOAT_EQ(g->combinedBounds.extents.x, 1);
  // Afterwards: under the group in the world pose, on layer 1, play object off.
  EXPECT_EQ(red->transform()->parent()->gameObject()->name(), "smartGenerator");
  EXPECT_EQ(red->transform()->position(), Vector3(0.2f, -0.4f, 0));
  EXPECT_EQ(red->layer, 1);
  EXPECT_FALSE(red->GetComponent<PlayObj>()->enabled());
  EXPECT_FALSE(g->renderCamera->enabled());
  // No render target may stay active, or later drawing would go into it.
  EXPECT_EQ(engine::RenderTexture::active(), nullptr);
}

TEST_F(ComposedImageTest, OffsetsUseTheCurrentCulturesSeparator) {
  ASSERT_TRUE(WimoWORKS::CultureInfo::SetCurrentCulture("de-DE"));
  Generate({Picture("red", {255, 0, 0, 255}, {0.2f, 0, 0})});
  ExpectOffset("resource_12_offset_x", 0.2f, "0,");
  // A whole number has no separator, so the prefix check with "0," can't be used for y.
  EXPECT_EQ(SavedData::GetString("resource_12_offset_y"), "0");
}

TEST_F(ComposedImageTest, TallCompositionsAreResizedAndWideOnesCropped) {
  // The capture is limited in height, yet the stored image has the full 2000 rows, and its middle
  // pixel must still be pure blue after the resize.
  Generate({Picture("tall", {0, 0, 255, 255}, {0, 0, 0}, {1, 10, 1})});
  auto image = Stored();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width(), 200);
  EXPECT_EQ(image->height(), 2000);
  EXPECT_EQ(image->GetPixel32(100, 1000), (Color32{0, 0, 255, 255}));

  // Ten units high became 2000 pixels, so twelve wide would be 2400, of which 2048 are kept. The
  // image number is the same, so this overwrites the tall image.
  Generate({Picture("wide", {0, 255, 0, 255}, {0, 0, 0}, {12, 1, 1})});
  image = Stored();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width(), 2048) << "the target's width";
  EXPECT_EQ(image->height(), 200);
  EXPECT_EQ(image->GetPixel32(1000, 100), (Color32{0, 255, 0, 255}));
}

TEST_F(ComposedImageTest, ASkeletalObjectCountsWithABoxOneAndAHalfTimesLarger) {
  SceneObject* plain = Picture("plain", {255, 0, 0, 255}, {0, 0, 0});
  SceneObject* skeletal = Picture("skeletal", {255, 0, 0, 255}, {0, 0, 0});
  skeletal->AddComponent<engine::SkeletonAnimation>();
  Gen* g = Generate({plain, skeletal});
  EXPECT_FLOAT_EQ(plain->GetComponent<engine::BoxCollider2D>()->size.x, 1);
  EXPECT_FLOAT_EQ(skeletal->GetComponent<engine::BoxCollider2D>()->size.x, 1.6f);
  // Both objects sit at the origin, so the larger box alone sets the bounds: half of 1.6 is 0.8,
  // and the smart object's scale of 0.5 doubles it.
  EXPECT_FLOAT_EQ(g->combinedBounds.extents.x, 1.6f) << "0.8 at the group's scale of 1";
}

TEST_F(ComposedImageTest, NothingToDrawRemovesTheStoredImageAndBothKeys) {
  Generate({Picture("red", {255, 0, 0, 255}, {0.5f, 0, 0})});
  // Without this, the checks for absence below would also pass if nothing had ever been stored.
  ASSERT_TRUE(engine::files::Exists(Gen::ImagePath(12)));
  Generate({});
  EXPECT_FALSE(engine::files::Exists(Gen::ImagePath(12)));
  EXPECT_FALSE(SavedData::HasKey("resource_12_offset_x"));
  EXPECT_FALSE(SavedData::HasKey("resource_12_offset_y"));
  Generate({});  // nothing stored: nothing to remove
}

}  // namespace
