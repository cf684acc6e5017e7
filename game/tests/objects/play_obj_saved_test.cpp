// The saved composed image and the change-frame rule.

#include <gtest/gtest.h>

#include "engine/animation/skeleton_animation.h"
#include "engine/core/file_util.h"
#include "engine/core/time.h"
#include "engine/render/png_codec.h"
#include "engine/render/sprite_renderer.h"
#include "game/tests/objects/play_obj_fixture.h"

namespace {

using engine::Color32;
using engine::SceneObject;
using engine::Vector3;
using game::PlayObj;
using WimoWORKS::SavedData;

// Two separate links tie an object to its saved data: the digits in the texture's name select the
// image file, and imgID selects the offset keys. The tests vary one link at a time, writing files
// and keys before the first Step(), when they are read.
class SmartTest : public game::testing::PlayObjTest {
 protected:
  // An object at `at` with scale (2, 3) whose sprite texture is named `texture`.
  PlayObj* Decorated(const std::string& texture, Vector3 at = {}) {
    SceneObject* o = SceneObject::Create("deco");
    o->transform()->SetPosition(at);
    o->transform()->SetLocalScale({2, 3, 1});
    auto tex = engine::Texture2D::Create(4, 4);
    tex->SetName(texture);
    o->AddComponent<engine::SpriteRenderer>()->sprite = engine::Sprite::Create(tex);
    auto* p = o->AddComponent<PlayObj>();
    // Set after the component was added, so the lookup of the offset keys has to wait for the
    // first frame.
    p->imgID = 7;
    return p;
  }
  // A 3 x 2 image with alpha saved as smart/smartObj_<digits>.png.
  void SaveComposedImage(const std::string& digits) {
    // The alphas range from 0 to 255, so a decoder that dropped or flattened them would show up in
    // the pixel checks.
    std::vector<Color32> px = {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0},
                               {9, 9, 9, 64},    {1, 2, 3, 4},     {200, 100, 50, 255}};
    std::string png = engine::PngCodec::Encode(3, 2, px.data());
    const std::string dir = engine::Application::persistentDataPath() + "/smart";
    engine::files::CreateDirectories(dir);
    // A failed ASSERT returns from this helper only; the calling test goes on without the file.
    ASSERT_TRUE(engine::files::WriteFileAtomic(dir + "/smartObj_" + digits + ".png", png));
  }
  static engine::SpriteRenderer* SpriteOf(PlayObj* p) {
    return p->GetComponent<engine::SpriteRenderer>();
  }
};

TEST_F(SmartTest, TheSavedImageIsShownAtItsOffsets) {
  SaveComposedImage("12");
  SavedData::SetString("resource_7_offset_x", "0.5");
  SavedData::SetString("resource_7_offset_y", "-0.25");
  // The name holds two numbers, 12 and 3. The file saved under 12 is the one shown, so the first
  // run of digits counts.
  PlayObj* p = Decorated("room12_item3", {1, 1, 0});
  Step();
  // Offsets times the local scale times 2; the pose starts from there.
  EXPECT_NEAR(p->position().x, 1 + 0.5f * 2 * 2, 1e-5);
  EXPECT_NEAR(p->position().y, 1 - 0.25f * 3 * 2, 1e-5);
  // The offset is applied once: x stays at 3 and does not grow by another 2 in the second frame.
  Step();
  EXPECT_NEAR(p->transform()->position().x, 3, 1e-5);
  const auto& sprite = SpriteOf(p)->sprite;
  ASSERT_TRUE(sprite);
  ASSERT_EQ(sprite->texture()->width(), 3);
  ASSERT_EQ(sprite->texture()->height(), 2);
  EXPECT_EQ(sprite->texture()->GetPixel32(1, 0), (Color32{0, 255, 0, 128}));  // alpha kept
  EXPECT_EQ(sprite->texture()->GetPixel32(2, 0).a, 0);
  EXPECT_FLOAT_EQ(sprite->pixelsPerUnit(), 100);
  // The pivot is in pixels, at the centre of the 3 x 2 image.
  EXPECT_FLOAT_EQ(sprite->pivot().x, 1.5f);
  EXPECT_FLOAT_EQ(sprite->pivot().y, 1.0f);
}

// One key is enough to load the image. The missing x key counts as no movement, and y moves by 1 x
// 3 x 2 = 6.
TEST_F(SmartTest, OnlyTheYKeyMovesVerticallyAndStillLoadsTheImage) {
  SaveComposedImage("5");
  SavedData::SetString("resource_7_offset_y", "1");
  PlayObj* p = Decorated("smart5");
  Step();
  EXPECT_NEAR(p->position().x, 0, 1e-6);
  EXPECT_NEAR(p->position().y, 6, 1e-5);
  EXPECT_EQ(SpriteOf(p)->sprite->texture()->width(), 3);
}

TEST_F(SmartTest, AMissingOrBrokenFileKeepsTheSpriteButTheOffsetApplies) {
  SavedData::SetString("resource_7_offset_x", "1");
  PlayObj* missing = Decorated("item44");
  auto before = SpriteOf(missing)->sprite;
  // No image is saved through the helper here, so the folder has to be made before the broken file
  // can be written.
  const std::string dir = engine::Application::persistentDataPath() + "/smart";
  engine::files::CreateDirectories(dir);
  engine::files::WriteFileAtomic(dir + "/smartObj_45.png", "not a png");
  PlayObj* broken = Decorated("item45");
  auto broken_before = SpriteOf(broken)->sprite;
  Step();
  EXPECT_EQ(SpriteOf(missing)->sprite, before);
  EXPECT_EQ(SpriteOf(broken)->sprite, broken_before);
  // Both move by 1 x 2 x 2 = 4, so the offset does not depend on whether the image could be read.
  EXPECT_NEAR(missing->position().x, 4, 1e-5);
  EXPECT_NEAR(broken->position().x, 4, 1e-5);
}

// The file for 8 exists, yet the sprite stays: the offset keys decide whether the image is looked
// for at all.
TEST_F(SmartTest, WithoutOffsetKeysNothingIsLoaded) {
  SaveComposedImage("8");
  PlayObj* p = Decorated("item8", {1, 0, 0});
  auto before = SpriteOf(p)->sprite;
  Step();
  EXPECT_EQ(SpriteOf(p)->sprite, before);
  EXPECT_NEAR(p->position().x, 1, 1e-6);
}

// An empty ID turns the renderer fully transparent, while a set ID leaves its white colour alone.
TEST_F(SmartTest, ThePlaceholderIsHiddenUnlessDrawnByID) {
  for (std::string id : {"", "3"}) {
    SceneObject* o = SceneObject::Create("smart_obj");
    auto* sr = o->AddComponent<engine::SpriteRenderer>();
    auto* p = o->AddComponent<PlayObj>();
    p->drawIntoSmartByID = id;
    Step();
    EXPECT_EQ(sr->color, id.empty() ? engine::Color(0, 0, 0, 0) : engine::Color::white()) << id;
  }
}

class ChangeFrameTest : public game::testing::PlayObjTest {
 protected:
  // Starts on "second" so that the outcomes differ: "third" is the clip chosen by index 3 counted
  // from 1, "first" means the visit expired, and "second" means nothing was changed. Each call
  // points sk at the newest figure, so check one figure before making the next.
  PlayObj* Figure() {
    auto data = std::make_shared<engine::SkeletonData>();
    data->animations = {{"first", 1}, {"second", 1}, {"third", 1}};
    SceneObject* o = SceneObject::Create("figure");
    sk = o->AddComponent<engine::SkeletonAnimation>();
    sk->skeleton_data = data;
    sk->animation_name = "second";
    sk->Initialize(true);
    auto* p = o->AddComponent<PlayObj>();
    p->changeFrameOnScene = "s7";
    p->changeFrameIndex = 3;
    return p;
  }
  // Seconds as the template writes them: through a 32-bit float, rounded down.
  static int64_t Now() {
    // Floats between 2^30 and 2^31 are 128 apart, so at epoch seconds of that size a record made
    // from the exact time could differ by up to 64 s from one made this way.
    return static_cast<int64_t>(
        std::floor(static_cast<float>(engine::Time::UtcMilliseconds() / 1000.0)));
  }
  engine::SkeletonAnimation* sk = nullptr;
};

TEST_F(ChangeFrameTest, TheVisitChoosesTheClipUntilItExpires) {
  struct Case {
    const char* what;
    float minutes;
    int64_t ago;  // seconds since the visit
    int index;
    std::string clip;
  };
  // The limit is in minutes and the age in seconds: 10 minutes are 600 s, so an age of 1000 s has
  // expired. A limit of 0 means no expiry. With three clips, the indexes 4 and 0 both select
  // nothing.
  const Case cases[] = {
      {"no limit, an old visit", 0, 1000000, 3, "third"},
      {"within the limit", 10, 0, 3, "third"},
      {"expired", 10, 1000, 3, "first"},
      {"index out of range", 0, 0, 4, "second"},
      {"index below 1", 0, 0, 0, "second"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The record has to be in place before the figure's first frame. Its key ends with the scene
    // named in changeFrameOnScene.
    SavedData::SetString("change_frame_scene_id_s7", "s7," + std::to_string(Now() - c.ago));
    PlayObj* p = Figure();
    p->goToFirstFrameAfterMinutes = c.minutes;
    p->changeFrameIndex = c.index;
    Step();
    EXPECT_EQ(sk->AnimationName(), c.clip);
  }
}

TEST_F(ChangeFrameTest, NoVisitOrABrokenRecordLeavesTheClip) {
  PlayObj* unvisited = Figure();
  Step();
  EXPECT_EQ(sk->AnimationName(), "second");
  (void)unvisited;
  // The one-minute limit makes a lenient parse visible: "12x" read as second 12 would be long
  // expired on a present-day clock and would show "first" instead.
  for (std::string text : {"s7", "s7,abc", "s7,12x"}) {
    SavedData::SetString("change_frame_scene_id_s7", text);
    PlayObj* p = Figure();
    p->goToFirstFrameAfterMinutes = 1;
    Step();
    EXPECT_EQ(sk->AnimationName(), "second") << text;
  }
}

TEST_F(ChangeFrameTest, TheVisitExpiresAsTheClockMoves) {
  SavedData::SetString("change_frame_scene_id_s7", "s7," + std::to_string(Now()));
  // The record is written before the clock moves, which makes the visit 6 minutes old against a
  // limit of 5.
  tw().clock().SetUtcMilliseconds(engine::Time::UtcMilliseconds() + 6 * 60 * 1000);
  PlayObj* p = Figure();
  p->goToFirstFrameAfterMinutes = 5;
  Step();
  EXPECT_EQ(sk->AnimationName(), "first");
}

}  // namespace
