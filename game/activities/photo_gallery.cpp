/*
 * Keeps the scene's photos as a strip of cards and takes, saves, lays out and deletes them. Init
 * loads the stored files into cards, and TakePhoto renders the camera into a texture, adds a card,
 * writes the PNG and lays the strip out again. The photos list is the shared state: its order is
 * the strip order, and the newest card is last. SetMaxContSize and SetOriginalContSize work as a
 * pair around the flash and around a card's slide out, the first saving the sizes that the second
 * puts back. Update pulls the strip back when it has been dragged too far.
 */
#include "game/activities/photo_gallery.h"

#include <algorithm>
#include <cmath>

#include "engine/core/application.h"
#include "engine/core/file_util.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture2d.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "game/activities/image_file_list.h"
#include "game/activities/photo_gallery_card.h"

namespace game {

using engine::Vector2;

namespace {

// Maps a random value from 0 to 1 onto a tilt of -10 to 10 degrees; 0.75 gives 5.
float RandomTilt() {
  return engine::Random::value() * 20 - 10;
}

// Axis 0 is the width and axis 1 the height.
void SetSize(engine::RectTransform* r, Vector2 size) {
  r->SetSizeWithCurrentAnchors(0, size.x);
  r->SetSizeWithCurrentAnchors(1, size.y);
}

}  // namespace

// The time is taken as wall time already, so no zone is applied here. Without padding two moments
// can share a name: 11 January and 1 November both begin with "111". TakePhoto resolves such
// clashes.
std::string PhotoGallery::PhotoBaseName(std::chrono::system_clock::time_point local) {
  using namespace std::chrono;
  const auto day = floor<days>(local);
  const year_month_day date{day};
  const hh_mm_ss<seconds> clock{floor<seconds>(local - day)};
  std::string name = "photo_";
  name += std::to_string(static_cast<unsigned>(date.month()));
  name += std::to_string(static_cast<unsigned>(date.day()));
  name += std::to_string(clock.hours().count());
  name += std::to_string(clock.minutes().count());
  name += std::to_string(clock.seconds().count());
  return name;
}

void PhotoGallery::Init() {
  state = PhotoGalleryState::DISABLED;
  canvas = engine::SceneObject::Find("Canvas");
  photos.clear();
  auto* list = gameObject()->AddComponent<ImageFileList>();
  const std::vector<std::shared_ptr<engine::Sprite>> sprites = list->GetAllImageFiles();
  // fileNames is read with the index of the sprites, so the two lists must stay parallel. The
  // cards get their places only when DisplayPhotos runs.
  for (size_t i = 0; i < sprites.size(); ++i) AddCard(sprites[i], list->fileNames[i], nullptr);
}

// Copies the card model into the strip and appends it to photos only after every check has passed,
// so the list gets no half-made card. A null name leaves the copy's own name. Returns null on
// failure.
PhotoGalleryCard* PhotoGallery::AddCard(const std::shared_ptr<engine::Sprite>& sprite,
                                        const std::string& fileName, const char* name) {
  engine::SceneObject* model = photoCardObj.get();
  engine::RectTransform* content = cont.get();
  if (!model || !content) {
    engine::Debug::LogError("Photo album: no card model or strip content");
    return nullptr;
  }
  engine::SceneObject* copy = engine::Instantiate(model, content->transform());
  if (!copy) return nullptr;
  if (name) copy->SetName(name);
  copy->SetActive(true);
  auto* card = copy->GetComponent<PhotoGalleryCard>();
  if (!card) {
    engine::Debug::LogError("Photo album: the card model has no PhotoGalleryCard");
    // The copy is already in the strip at this point and would stay there as an object the gallery
    // does not track.
    engine::Destroy(copy);
    return nullptr;
  }
  if (engine::Image* img = card->image.get()) img->sprite = sprite;
  card->fileName = fileName;
  photos.emplace_back(card);
  return card;
}

// One width stands for the whole strip, since the cards are copies of one model. Empty refs and
// cards without a rect are passed over.
float PhotoGallery::CardWidth() const {
  for (const auto& ref : photos)
    if (PhotoGalleryCard* c = ref.get())
      if (engine::RectTransform* r = c->rect())
        return r->rect().width * c->transform()->localScale().x;
  return 0;
}

void PhotoGallery::HideNotPhotogenicObjects(bool hide) {
  if (engine::SpriteRenderer* mask = bgMask.get()) mask->gameObject()->SetActive(!hide);
  if (engine::SceneObject* c = canvas.get()) c->SetActive(!hide);
}

bool PhotoGallery::SaveToFile(const engine::Texture2D& texture, const std::string& baseName) {
  const std::string folder = ImageFileList::PhotoFolder();
  const std::string png = texture.EncodeToPNG();
  std::string path = folder + baseName;
  path += ".png";
  std::string error;
  // The order matters: nothing is written for an empty encoding, and the folder must exist before
  // the file. Only the write fills error, so the message may end at the path.
  if (png.empty() || !engine::files::CreateDirectories(folder) ||
      !engine::files::WriteFileAtomic(path, png, &error)) {
    std::string message = "Photo album: cannot save ";
    message += path;
    if (!error.empty()) {
      message += ": ";
      message += error;
    }
    engine::Debug::LogError(message);
    return false;
  }
  return true;
}

PhotoGalleryCard* PhotoGallery::TakePhoto() {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) {
    engine::Debug::LogError("Photo album: no main camera to take a photo with");
    return nullptr;
  }
  // The mask and the canvas are hidden before rendering so that they stay out of the picture.
  // There is no return between here and the call that shows them again.
  HideNotPhotogenicObjects(true);
  auto target = engine::RenderTexture::Create(kPhotoSize, kPhotoSize, 0);
  const std::shared_ptr<engine::RenderTexture> previous = engine::RenderTexture::active();
  cam->targetTexture = target;
  cam->Render();
  // ReadPixels copies from the active render texture, so the target must be made active first. The
  // previous one is put back below.
  engine::RenderTexture::SetActive(target);
  auto texture = engine::Texture2D::Create(kPhotoSize, kPhotoSize);
  texture->ReadPixels(engine::Rect(0, 0, kPhotoSize, kPhotoSize), 0, 0);
  texture->Apply();

  // A name already taken gets a number, so no earlier photo is overwritten.
  const std::string folder = ImageFileList::PhotoFolder();
  const std::string stem = PhotoBaseName(engine::Time::LocalNow());
  std::string baseName = stem;
  for (int n = 2; engine::files::Exists(folder + baseName + ".png"); ++n) {
    baseName = stem;
    baseName += '_';
    baseName += std::to_string(n);
  }
  PhotoGalleryCard* card = AddCard(engine::Sprite::Create(texture), baseName + ".png", "new photo");
  // The file gets the same base name as the card, so that DeletePhoto can find it later.
  SaveToFile(*texture, baseName);

  // Without a target texture the camera draws to the screen again. This is done before the null
  // check, so a failed card leaves no changed camera, render target or canvas behind.
  cam->targetTexture = nullptr;
  engine::RenderTexture::SetActive(previous);
  HideNotPhotogenicObjects(false);
  if (!card) return nullptr;
  // The layout runs before the animation: it sets the content width that SetMaxContSize saves, and
  // it stops the animators, of which PlayAnimation turns the last card's back on.
  DisplayPhotos();
  StartRoutine(PlayPhotoTakenAnimation());
  return card;
}

engine::Routine PhotoGallery::PlayPhotoTakenAnimation() {
  SetMaxContSize();
  if (!photos.empty())
    if (PhotoGalleryCard* last = photos.back().get())
      last->PlayAnimation("photo_object_take_photo");
  // The strip stays enlarged for as long as the flash lives, since PlayAnimation destroys the
  // flash after the same kFlashSeconds.
  co_await engine::Seconds(kFlashSeconds);
  SetOriginalContSize();
}

void PhotoGallery::ShowAllPhotos(const std::string&) {
  DisplayPhotos();
}

void PhotoGallery::DisplayPhotos(float) {
  state = PhotoGalleryState::ENABLED;
  if (photos.empty()) return;
  Layout();
}

void PhotoGallery::Layout() {
  engine::RectTransform* content = cont.get();
  if (!content) return;
  const int n = static_cast<int>(photos.size());
  const float d = CardWidth();
  const float s = static_cast<float>(spacingBetweenPhotos);
  // Room for the cards plus two more steps and one card width: with d = 200, s = 10 and n = 3 it
  // is 200 + 210 * 5 = 1250. The scroll below reads this width, so it must come after.
  SetSize(content, {d + (d + s) * (n + 2), kStripHeight});
  ScrollToGalleryEnd();
  // A single card sits in the middle, and its frame colour and animator are left alone.
  if (n == 1) {
    if (PhotoGalleryCard* c = photos[0].get()) {
      if (engine::RectTransform* r = c->rect()) r->SetAnchoredPosition({0, 0});
      c->transform()->SetLocalEulerAngles({0, 0, RandomTilt()});
    }
    return;
  }
  const float W = content->rect().width;
  for (int i = 0; i < n; ++i) {
    PhotoGalleryCard* c = photos[i].get();
    if (!c) continue;
    // W cancels out, leaving a row centred on the content and shifted left by half a card. With d
    // = 200, s = 10 and n = 3 the places are -415, -205 and 5, and the next line moves the last to
    // 105, which sets the newest photo apart.
    float x = -W / 2 + (W - (d + s) * n) / 2 - d / 2 + i * (d + s);
    if (i == n - 1) x += d / 2;
    if (engine::RectTransform* r = c->rect()) r->SetAnchoredPosition({x, 0});
    if (engine::Image* f = c->frame.get(); f && !colors.empty())
      f->color = colors[engine::Random::Range(0, static_cast<int>(colors.size()))].ToColor();
    c->StopAnimator();
    c->transform()->SetLocalEulerAngles({0, 0, RandomTilt()});
  }
}

void PhotoGallery::ScrollToGalleryEnd() {
  engine::RectTransform* content = cont.get();
  if (!content) return;
  content->SetAnchoredPosition({1100 - content->rect().width, content->anchoredPosition().y});
}

void PhotoGallery::SetMaxContSize() {
  engine::RectTransform* view = scrollView.get();
  engine::RectTransform* content = cont.get();
  if (!view || !content) return;
  // The saved heights are the constant, not the current height, so a second call while the strip
  // is still enlarged does not save 768 as the original.
  originalScrollViewSize = {view->rect().width, kStripHeight};
  originalContSize = {content->rect().width, kStripHeight};
  view->SetSizeWithCurrentAnchors(1, kEnlargedHeight);
  content->SetSizeWithCurrentAnchors(1, kEnlargedHeight);
}

// Needs an earlier SetMaxContSize, which fills the sizes used here.
void PhotoGallery::SetOriginalContSize() {
  engine::RectTransform* view = scrollView.get();
  engine::RectTransform* content = cont.get();
  if (!view || !content) return;
  SetSize(view, originalScrollViewSize);
  SetSize(content, originalContSize);
}

void PhotoGallery::DeletePhoto(PhotoGalleryCard* card) {
  auto it =
      std::find_if(photos.begin(), photos.end(),
                   [card](const engine::Ref<PhotoGalleryCard>& r) { return r.get() == card; });
  if (it == photos.end()) return;
  // Measured before the erase, because without cards CardWidth is 0. The cards on the left then
  // slide right to close the gap: with a width of 200 one at -415 heads for -220.
  const float d = CardWidth();
  for (auto left = photos.begin(); left != it; ++left)
    if (PhotoGalleryCard* c = left->get())
      if (engine::RectTransform* r = c->rect()) c->Move(r->anchoredPosition().x + d - 5);
  // Copied before the card is destroyed, as the file is removed afterwards.
  const std::string fileName = card->fileName;
  photos.erase(it);
  engine::Destroy(card->gameObject());
  // Undoes the enlargement that PhotoGalleryCard::Remove asked for when the slide out began.
  SetOriginalContSize();
  // A file already gone is no error.
  const std::string path = ImageFileList::PhotoFolder() + fileName;
  // With an empty name the path would be the photo folder itself, so that case is left out.
  if (!fileName.empty() && engine::files::Exists(path) && !engine::files::Remove(path)) {
    std::string message = "Photo album: cannot delete ";
    message += path;
    engine::Debug::LogError(message);
  }
}

void PhotoGallery::Update() {
  engine::RectTransform* content = cont.get();
  if (!content) return;
  if (state == PhotoGalleryState::ENABLED && !engine::Input::GetMouseButton(0) && !photos.empty()) {
    const float d = CardWidth();
    // The limit for the strip's x. With d = 200, three cards and a width of 1250 it is 210 * 5 -
    // 1250 = -200. At x = -80 the glide starts at |80 - 200| * 3 = 360 units per second towards
    // -300.
    const float L = (d + 10) * (static_cast<int>(photos.size()) + 2) - content->rect().width;
    const float x = content->anchoredPosition().x;
    if (x > L) {
      bounceSpeed = std::fabs(std::fabs(x) - std::fabs(L)) * 3;
      // Stops the scroll view's own motion, which would otherwise work against the glide.
      if (engine::RectTransform* view = scrollView.get())
        if (auto* scroll = view->GetComponent<engine::ScrollRect>()) scroll->StopMovement();
      bouncedPositionX = L - 100;
      state = PhotoGalleryState::BOUNCING;
    }
  } else if (state == PhotoGalleryState::BOUNCING) {
    Vector2 p = content->anchoredPosition();
    // A new press ends the glide at once and gives the strip back to the player; otherwise it runs
    // until the target is reached, losing 2% of its speed each frame.
    if (!engine::Input::GetMouseButtonDown(0) && bouncedPositionX < p.x) {
      p.x -= bounceSpeed * engine::Time::deltaTime();
      content->SetAnchoredPosition(p);
      bounceSpeed *= 0.98f;
    } else {
      state = PhotoGalleryState::ENABLED;
    }
  }
}

}  // namespace game
