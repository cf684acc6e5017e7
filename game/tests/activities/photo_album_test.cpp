// The photo album: photos taken with the main camera and saved under the
// scene's folder, the strip of cards, its glide back, and deleting photos
// with their files.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>

#include "engine/animation/animation_types.h"
#include "engine/core/application.h"
#include "engine/core/file_util.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/png_codec.h"
#include "engine/render/render_types.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture2d.h"
#include "engine/scene/component_registry.h"
#include "engine/testing/test_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/gl.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_types.h"
#include "game/activities/activity_types.h"
#include "game/activities/image_file_list.h"
#include "game/activities/photo_gallery.h"
#include "game/activities/photo_gallery_card.h"
#include "game/activities/photo_remove_btn.h"
#include "game/objects/object_types.h"
#include "game/templates/template_base.h"

namespace {

using engine::RectTransform;
using engine::SceneObject;
using engine::Vector2;
using game::PhotoGallery;
using game::PhotoGalleryCard;
using State = PhotoGallery::PhotoGalleryState;

// The layout tests build on this: with a gap of 10, neighbouring cards stand 410 apart.
constexpr float kCard = 400;  // card side, interface units

// 5 March 2026, 07:07:03 UTC.
int64_t March5() {
  using namespace std::chrono;
  // Given in UTC. The fixture's zone of +2 hours turns it into 09:07:03 local time, the time that
  // ends up in the photo names.
  const auto t = sys_days{year{2026} / 3 / 5} + hours{7} + minutes{7} + seconds{3};
  return duration_cast<milliseconds>(t.time_since_epoch()).count();
}

// Builds a small album by hand: a camera with a subject and a mask, a scrolling strip on a canvas,
// and an inactive card model. The gallery reads its folder on the first Step, so tests that need
// stored photos must write them before it.
class AlbumTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Drawing state is static, so it is reset here to keep an earlier test from affecting the
    // photos.
    engine::Graphics::Reset();
    engine::GL::Reset();
    // The height of 768 is the size the viewport and the strip are expected to grow to for a
    // while.
    engine::Screen::SetResolution(1024, 768);
    auto& r = engine::ComponentRegistry::Instance();
    engine::RegisterRenderTypes(r);
    engine::RegisterAnimationTypes(r);
    // In the order the game registers them (its own Button before the interface's).
    game::RegisterGameObjectTypes(r);
    game::RegisterGameActivityTypes(r);
    engine::RegisterUiTypes(r);
    // The registry outlives the test: names other fixtures registered first may clash here.
    logs().Clear();
    // The offset is global to the process, so the old value is kept here and put back in TearDown.
    saved_offset_ = engine::Time::timeZoneOffsetMinutes();
    engine::Time::SetTimeZoneOffsetMinutes(120);
    tw().clock().SetUtcMilliseconds(March5());

    SceneObject* cam = SceneObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>();
    // The scene id names the photo folder and has to match the last part of folder_.
    cam->AddComponent<game::TemplateBase>()->sceneID = "Album";

    // A red world square the photos show; the mask would cover it.
    auto red = engine::Texture2D::Create(100, 100);
    red->Fill({255, 0, 0, 255});
    SceneObject* subject = SceneObject::Create("subject");
    subject->AddComponent<engine::SpriteRenderer>()->sprite = engine::Sprite::Create(red);
    auto white = engine::Texture2D::Create(1000, 1000);
    white->Fill({255, 255, 255, 255});
    SceneObject* mask = SceneObject::Create("bgMask");
    // Lies between the camera at z -10 and the red square at z 0, so a photo taken without hiding
    // it would come out white.
    mask->transform()->SetPosition({0, 0, -1});
    auto* mask_sprite = mask->AddComponent<engine::SpriteRenderer>();
    mask_sprite->sprite = engine::Sprite::Create(white);

    SceneObject* canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    // At 580 the viewport is lower than the 768 screen, which makes its temporary enlargement
    // visible to the tests.
    RectTransform* view = Box("viewport", canvas->transform(), {0, 0}, {1024, 580});
    scroll_ = view->gameObject()->AddComponent<engine::ScrollRect>();
    scroll_->viewport = view;
    // With no limits in the scroll view itself, a pull back towards the cards can only come from
    // the gallery.
    scroll_->movementType = engine::MovementType::Unrestricted;
    scroll_->vertical = false;
    // The strip grows rightwards from the viewport's left edge.
    RectTransform* content = Box("content", view->transform(), {0, 0}, {100, 580});
    content->SetAnchorMin({0, 0.5f});
    content->SetAnchorMax({0, 0.5f});
    content->SetPivot({0, 0.5f});
    scroll_->content = content;

    // The card model: frame, picture, delete button; the flash beside it.
    RectTransform* flash = Box("flash", canvas->transform(), {0, 0}, {10, 10});
    flash->gameObject()->AddComponent<engine::Image>();
    // Inactive because it is only a model; what appears beside a new card is a clone of it.
    flash->gameObject()->SetActive(false);
    RectTransform* card = Box("card", canvas->transform(), {0, 0}, {kCard, kCard});
    card->gameObject()->AddComponent<engine::Image>();
    RectTransform* picture = Box("picture", card->transform(), {0, 0}, {360, 360});
    auto* picture_image = picture->gameObject()->AddComponent<engine::Image>();
    RectTransform* del = Box("delete", card->transform(), {170, 170}, {60, 60});
    del->gameObject()->AddComponent<engine::Image>();
    auto* c = card->gameObject()->AddComponent<PhotoGalleryCard>();
    c->image = picture_image;
    c->rectTransform = card;
    c->flashlights = flash->gameObject();
    // The delete button reaches its card through this reference, so in a clone it has to point at
    // the clone's own card.
    del->gameObject()->AddComponent<game::PhotoRemoveBtn>()->photoCard = c;
    card->gameObject()->SetActive(false);

    SceneObject* album = SceneObject::Create("album");
    gallery_ = album->AddComponent<PhotoGallery>();
    gallery_->scrollView = view;
    gallery_->cont = content;
    gallery_->bgMask = mask_sprite;
    gallery_->photoCardObj = card->gameObject();
    // Ends in a slash because file names are appended to it directly.
    folder_ = tw().dataPath() + "/all_photos/Album/";
  }
  void TearDown() override {
    engine::Time::SetTimeZoneOffsetMinutes(saved_offset_);
    EngineTest::TearDown();
  }
  static RectTransform* Box(const std::string& name, engine::Transform* parent, Vector2 pos,
                            Vector2 size) {
    SceneObject* o = SceneObject::Create(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
  }
  // A small PNG in the folder, modified at `sec` seconds past the epoch.
  void SavePhoto(const std::string& name, int64_t sec, engine::Color32 colour = {0, 0, 255, 255}) {
    std::vector<engine::Color32> px(4 * 4, colour);
    WriteRaw(name, engine::PngCodec::Encode(4, 4, px.data()), sec);
  }
  // A failed ASSERT leaves only this helper, not the calling test, which then goes on without the
  // file.
  void WriteRaw(const std::string& name, const std::string& bytes, int64_t sec) {
    ASSERT_TRUE(engine::files::CreateDirectories(folder_));
    ASSERT_TRUE(engine::files::WriteFileAtomic(folder_ + name, bytes));
    // Sets access and modification time alike. Files written in quick succession would otherwise
    // have nearly equal times, and the load order could not be tested.
    const struct timespec times[2] = {{sec, 0}, {sec, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (folder_ + name).c_str(), times, 0), 0);
  }
  bool OnDisk(const std::string& name) const { return engine::files::Exists(folder_ + name); }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& c : gallery_->photos) out.push_back(c->fileName);
    return out;
  }
  // The error lines logged so far, one per line.
  std::string Errors() {
    // One line break per entry lets a test count the errors by counting line breaks.
    std::string out;
    for (const auto& e : logs().entries())
      if (e.type == engine::LogType::Error || e.type == engine::LogType::Exception) {
        out += e.message;
        out += '\n';
      }
    return out;
  }
  static Vector2 At(PhotoGalleryCard* c) { return c->rect()->anchoredPosition(); }
  RectTransform* Content() const { return gallery_->cont.get(); }
  // Slides the card out through its delete button and runs until it is gone.
  void Delete(PhotoGalleryCard* card) {
    card->Remove();
    // The reference turns false once the card is destroyed, which makes it usable as the loop's
    // end condition; the raw pointer would dangle. The limit of 120 steps turns a card that stays
    // into a failure instead of a hang.
    const engine::Ref<PhotoGalleryCard> ref(card);
    for (int i = 0; i < 120 && ref; ++i) Step();
    ASSERT_FALSE(ref);
  }

  PhotoGallery* gallery_ = nullptr;
  engine::ScrollRect* scroll_ = nullptr;
  std::string folder_;
  int saved_offset_ = 0;
};

TEST_F(AlbumTest, PhotoNamesUseTheLocalTimeWithoutPadding) {
  using namespace std::chrono;
  struct Case {
    sys_days day;
    int h, m, s;
    const char* name;
  };
  // The numbers are joined as month, day, hour, minute, second. 5 March 09:07:03 gives 3, 5, 9, 7,
  // 3. 11 January and 1 November at 01:00:00 both give 111100, so a name alone does not identify a
  // moment.
  const Case cases[] = {
      {sys_days{year{2026} / 3 / 5}, 9, 7, 3, "photo_35973"},
      {sys_days{year{2026} / 1 / 11}, 1, 0, 0, "photo_111100"},
      {sys_days{year{2026} / 11 / 1}, 1, 0, 0, "photo_111100"},  // reads alike
      {sys_days{year{2026} / 12 / 31}, 23, 59, 59, "photo_1231235959"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PhotoGallery::PhotoBaseName(c.day + hours{c.h} + minutes{c.m} + seconds{c.s}),
              c.name);
  }
}

TEST_F(AlbumTest, APhotoIsA512SquareOfTheSceneWithoutTheInterfaceAndMask) {
  // Lets the gallery start; it stays disabled until photos are shown or taken.
  Step();
  EXPECT_EQ(gallery_->state, State::DISABLED);
  PhotoGalleryCard* card = gallery_->TakePhoto();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->gameObject()->name(), "new photo");
  EXPECT_EQ(card->fileName, "photo_35973.png");  // 09:07:03 in a zone of +2 h
  EXPECT_EQ(gallery_->state, State::ENABLED);
  // Shown again afterwards.
  EXPECT_TRUE(SceneObject::Find("Canvas")->activeSelf());
  EXPECT_TRUE(gallery_->bgMask->gameObject()->activeSelf());

  const auto bytes = engine::files::ReadFile(folder_ + "photo_35973.png");
  ASSERT_TRUE(bytes);
  const engine::DecodedImage png = engine::PngCodec::Decode(*bytes);
  ASSERT_TRUE(png.ok);
  EXPECT_EQ(png.width, 512);
  EXPECT_EQ(png.height, 512);
  // The pixel at row 256, column 256, the middle of the picture, where the red square stands.
  const engine::Color32 centre = png.pixels[256 * 512 + 256];
  EXPECT_EQ(centre.r, 255) << "the red subject, not the white mask";
  // White also has a red value of 255, so only the green value tells the subject from the mask.
  EXPECT_EQ(centre.g, 0);
  EXPECT_EQ(card->image->sprite->texture()->width(), 512);
  EXPECT_EQ(Errors(), "");
}

TEST_F(AlbumTest, ASecondPhotoInTheSameSecondKeepsTheFirstAndEachCardDeletesItsOwnFile) {
  Step();
  PhotoGalleryCard* first = gallery_->TakePhoto();
  // No Step runs between the photos, so the clock stands still and the three share one base name.
  // The later ones get _2 and _3 instead of overwriting the first file.
  PhotoGalleryCard* second = gallery_->TakePhoto();
  PhotoGalleryCard* third = gallery_->TakePhoto();
  EXPECT_EQ(Names(), (std::vector<std::string>{"photo_35973.png", "photo_35973_2.png",
                                               "photo_35973_3.png"}));
  EXPECT_TRUE(OnDisk("photo_35973.png"));
  EXPECT_TRUE(OnDisk("photo_35973_2.png"));
  // Removes the middle one first, to show that a card deletes the file under its own name and not
  // the one under the shared base name.
  Delete(second);
  EXPECT_FALSE(OnDisk("photo_35973_2.png"));
  EXPECT_TRUE(OnDisk("photo_35973.png"));
  EXPECT_TRUE(OnDisk("photo_35973_3.png"));
  Delete(first);
  EXPECT_FALSE(OnDisk("photo_35973.png"));
  EXPECT_EQ(Names(), std::vector<std::string>{"photo_35973_3.png"});
  (void)third;
}

TEST_F(AlbumTest, OnlyReadablePngFilesLoadOldestFirst) {
  SavePhoto("b.png", 1700000300);
  SavePhoto("a.png", 1700000300);  // same time: by name
  SavePhoto("old.png", 1700000100);
  SavePhoto("X.PNG", 1700000000);
  // Has a .png name but unreadable content, so it is tried and reported. As one of the oldest
  // files it would come first if it were let in.
  WriteRaw("broken.png", "not a png", 1700000000);
  WriteRaw("notes.txt", "hello", 1700000000);
  Step();
  EXPECT_EQ(Names(), (std::vector<std::string>{"old.png", "a.png", "b.png"}));
  EXPECT_EQ(gallery_->state, State::DISABLED) << "not laid out before the scene asks";
  const std::string errors = Errors();
  // Just one error: X.PNG and notes.txt are passed over silently because of their endings.
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  EXPECT_NE(errors.find("broken.png"), std::string::npos) << errors;
  EXPECT_TRUE(OnDisk("broken.png")) << "left as it is";
}

TEST_F(AlbumTest, AnEmptyAlbumOnlyTurnsEnabled) {
  Step();
  gallery_->ShowAllPhotos("Album");
  EXPECT_EQ(gallery_->state, State::ENABLED);
  EXPECT_TRUE(gallery_->photos.empty());
  // Still the size the fixture gave it, so no layout was done for an empty album.
  EXPECT_EQ(Content()->sizeDelta(), Vector2(100, 580));
  EXPECT_EQ(Errors(), "");
}

TEST_F(AlbumTest, TheStripLaysOutCardsWithTheNewestHalfACardFurtherRight) {
  for (int i = 0; i < 3; ++i) SavePhoto("p" + std::to_string(i) + ".png", 1700000000 + i);
  Step();
  gallery_->ShowAllPhotos("Album");
  const float d = kCard, s = 10;
  // With a card of 400 and a gap of 10 this is 400 + 410 * 5 = 2450, which puts the strip at 1100
  // - 2450 = -1350.
  const float W = d + (d + s) * 5;
  EXPECT_FLOAT_EQ(Content()->rect().width, W);
  EXPECT_FLOAT_EQ(Content()->anchoredPosition().x, 1100 - W);
  const auto& p = gallery_->photos;
  ASSERT_EQ(p.size(), 3u);
  // Works out as -1225 + (2450 - 1230) / 2 - 200 = -815. The next cards follow at -405 and, with
  // the extra half card, at 205.
  const float x0 = -W / 2 + (W - (d + s) * 3) / 2 - d / 2;
  EXPECT_FLOAT_EQ(At(p[0].get()).x, x0);
  EXPECT_FLOAT_EQ(At(p[1].get()).x - At(p[0].get()).x, d + s);
  EXPECT_FLOAT_EQ(At(p[2].get()).x - At(p[1].get()).x, d + s + d / 2);
  for (const auto& c : p) {
    const float z = c->transform()->localEulerAngles().z;
    // Angles are read back from 0 to 360, so a tilt of -10 appears as 350 and has to be brought
    // below zero before the range check.
    const float tilt = z > 180 ? z - 360 : z;
    EXPECT_GE(tilt, -10.01f);
    EXPECT_LE(tilt, 10.01f);
    EXPECT_FLOAT_EQ(At(c.get()).y, 0);
  }
}

TEST_F(AlbumTest, AStripPulledPastTheLimitGlidesBackAndAPressStopsIt) {
  for (int i = 0; i < 3; ++i) SavePhoto("p" + std::to_string(i) + ".png", 1700000000 + i);
  Step();
  gallery_->ShowAllPhotos("Album");
  // 2050 - 2450 = -400. Dropping the strip at L + 300 puts it at -100, and the glide then aims for
  // -500.
  const float L = (kCard + 10) * 5 - Content()->rect().width;  // -d
  // Dropped 300 past the limit, still gliding.
  Content()->SetAnchoredPosition({L + 300, 0});
  scroll_->SetVelocity({50, 0});
  Step();
  ASSERT_EQ(gallery_->state, State::BOUNCING);
  // The leftover scroll speed is cleared, or the scroll view would move the strip along with the
  // glide.
  EXPECT_EQ(scroll_->velocity(), Vector2(0, 0));
  EXPECT_FLOAT_EQ(gallery_->bouncedPositionX, L - 100);
  EXPECT_FLOAT_EQ(gallery_->bounceSpeed, 900);
  const float x = Content()->anchoredPosition().x;
  Step();
  // A step moves the strip by the current speed and then cuts that speed by 2 percent, so this
  // step still uses 900 and leaves 882.
  EXPECT_NEAR(Content()->anchoredPosition().x, x - 900 * engine::testing::TestWorld::kDt, 1e-3f);
  EXPECT_FLOAT_EQ(gallery_->bounceSpeed, 900 * 0.98f);
  // It stops past L - 100 and turns enabled again.
  for (int i = 0; i < 300 && gallery_->state == State::BOUNCING; ++i) Step();
  EXPECT_EQ(gallery_->state, State::ENABLED);
  EXPECT_LE(Content()->anchoredPosition().x, L - 100);
  // The strip stops on the first step that reaches the target, so it may overshoot a little; here
  // it must end above -540 and at or below -500.
  EXPECT_GT(Content()->anchoredPosition().x, L - 140);

  // A new press ends a glide at once.
  Content()->SetAnchoredPosition({L + 300, 0});
  Step();
  ASSERT_EQ(gallery_->state, State::BOUNCING);
  engine::Input::FeedMouseButton(0, true, {5, 5});
  Step();
  EXPECT_EQ(gallery_->state, State::ENABLED);
  const float held = Content()->anchoredPosition().x;
  Step(5);
  // The strip is still past the limit here, so without the check for a held button the glide would
  // start again.
  EXPECT_EQ(Content()->anchoredPosition().x, held) << "no glide while held";
  // Releases the button so that the pressed state does not outlive the test.
  engine::Input::FeedMouseButton(0, false, {5, 5});
  Step();
}

TEST_F(AlbumTest, DeletingSlidesTheCardOutClosesTheGapAndRemovesItsFile) {
  for (int i = 0; i < 3; ++i) SavePhoto("p" + std::to_string(i) + ".png", 1700000000 + i);
  Step();
  gallery_->ShowAllPhotos("Album");
  // Scrolled so that the middle card is on the screen (only the newest is at the end).
  Content()->SetAnchoredPosition({-kCard - 200, 0});
  Step();
  const Vector2 view_size = gallery_->scrollView->sizeDelta();
  PhotoGalleryCard* left = gallery_->photos[0].get();
  PhotoGalleryCard* middle = gallery_->photos[1].get();
  PhotoGalleryCard* right = gallery_->photos[2].get();
  const float left_x = At(left).x, right_x = At(right).x;
  // The click reaches the card through its delete button.
  engine::Vector3 corners[4];
  middle->transform()->Find("delete")->gameObject()->GetComponent<RectTransform>()->GetWorldCorners(
      corners);
  // Cards are tilted at random by up to 10 degrees. The middle of two opposite corners is the
  // button's centre at any angle.
  const Vector2 button{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  // Press and release are fed in separate steps, so the input system sees both and reports a
  // click.
  engine::Input::FeedMouseButton(0, true, button);
  Step();
  engine::Input::FeedMouseButton(0, false, button);
  Step();
  EXPECT_EQ(middle->state, PhotoGalleryCard::PhotoState::REMOVE);
  EXPECT_TRUE(logs().Contains("remove"));
  EXPECT_FLOAT_EQ(gallery_->scrollView->rect().height, 768) << "enlarged while it slides";
  // The card is destroyed when the slide ends, so it is followed through a reference and the raw
  // pointer is not used after this loop.
  const engine::Ref<PhotoGalleryCard> middle_ref(middle);
  for (int i = 0; i < 120 && middle_ref; ++i) Step();
  ASSERT_FALSE(middle_ref);
  EXPECT_FALSE(OnDisk("p1.png"));
  EXPECT_TRUE(OnDisk("p0.png"));
  EXPECT_TRUE(OnDisk("p2.png"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"p0.png", "p2.png"}));
  EXPECT_EQ(gallery_->scrollView->sizeDelta(), view_size) << "back to its size";
  // Only the cards to its left move, right by a card less 5.
  StepSeconds(0.5f);
  // The left card has to travel 400 - 5 = 395. At 2500 units a second that takes about 0.16 s,
  // well within the half second, and the upper bound allows one step of overshoot.
  EXPECT_GE(At(left).x, left_x + kCard - 5);
  EXPECT_LT(At(left).x, left_x + kCard - 5 + 2500 * engine::testing::TestWorld::kDt + 0.01f);
  EXPECT_EQ(left->state, PhotoGalleryCard::PhotoState::ENABLED);
  // The newest card stays put, because the gap is closed from the left.
  EXPECT_FLOAT_EQ(At(right).x, right_x);
  EXPECT_EQ(Errors(), "");
}

TEST_F(AlbumTest, PhotosTakenOrLoadedAndDeletedAreGone_AMissingFileIsNoError) {
  SavePhoto("loaded.png", 1700000000);
  SavePhoto("vanished.png", 1700000001);
  Step();
  gallery_->ShowAllPhotos("Album");
  PhotoGalleryCard* taken = gallery_->TakePhoto();
  ASSERT_TRUE(OnDisk(taken->fileName));
  // Copied first, since the card and its fileName are gone after Delete.
  const std::string taken_name = taken->fileName;
  Delete(taken);
  EXPECT_FALSE(OnDisk(taken_name));
  // The oldest photo comes first, so this is loaded.png. Once it is removed, vanished.png moves to
  // index 0 for the last deletion.
  Delete(gallery_->photos[0].get());
  EXPECT_FALSE(OnDisk("loaded.png"));
  // Its file went behind the album's back.
  ASSERT_TRUE(engine::files::Remove(folder_ + "vanished.png"));
  Delete(gallery_->photos[0].get());
  EXPECT_TRUE(gallery_->photos.empty());
  EXPECT_TRUE(engine::files::ListFiles(folder_).empty());
  EXPECT_EQ(Errors(), "");
}

TEST_F(AlbumTest, ThePhotoTakenCardFlashesAndTheStripRegainsItsSizeAfter2_6Seconds) {
  Step();
  PhotoGalleryCard* card = gallery_->TakePhoto();
  ASSERT_NE(card, nullptr);
  EXPECT_FLOAT_EQ(gallery_->cont->rect().height, 768);
  SceneObject* flash = nullptr;
  // Searches the strip's direct children, which also checks that the flash was placed beside the
  // card and not inside it.
  for (engine::Transform* t : gallery_->cont->transform()->children())
    if (t->gameObject()->name() == "flash(Clone)") flash = t->gameObject();
  ASSERT_NE(flash, nullptr) << "beside the card, under the strip";
  const engine::Ref<SceneObject> flash_ref(flash);
  EXPECT_EQ(flash->transform()->localScale(), engine::Vector3(9, 9, 1));
  // The flash is centred on the new card, so it has to follow the card's place in the strip.
  EXPECT_NEAR(flash->transform()->localPosition().x, card->transform()->localPosition().x, 1e-3f);
  StepSeconds(2.5f);
  EXPECT_FLOAT_EQ(gallery_->cont->rect().height, 768);
  // Brings the total to 2.7 s, just past the 2.6 s mark, while the check before it at 2.5 s still
  // had to find the enlarged height. By now the flash must be destroyed too.
  StepSeconds(0.2f);
  EXPECT_FLOAT_EQ(gallery_->cont->rect().height, 580);
  EXPECT_FALSE(flash_ref);
}

}  // namespace
