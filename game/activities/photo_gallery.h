#pragma once
// The photo album: takes a photo with the main camera and saves it as a PNG
// in the scene's photo folder (ImageFileList::PhotoFolder), keeps the
// scene's photos as cards in a horizontal strip (`cont` inside the viewport
// `scrollView`), lays the strip out, lets it glide back when dragged too far
// right, and deletes photos with their files.
//
// A photo is named "photo_" + month, day, hour, minute and second of the
// local time without padding ("photo_35973.png" for 5 March 09:07:03). A
// name already taken gets "_2", "_3", ... before ".png", so a photo never
// replaces another one; each card deletes its own file only.
//
// Starts before the templates that call it. Main thread.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class RectTransform;
class SpriteRenderer;
class Sprite;
class Texture2D;
}  // namespace engine

namespace game {

class PhotoGalleryCard;

class PhotoGallery : public engine::Component {
 public:
  static constexpr int kExecutionOrder = -10;
  enum class PhotoGalleryState : int32_t {
    DISABLED = 0,
    ENABLED = 1,
    DELETING = 2,
    SHARING = 3,
    BOUNCING = 4
  };
  static constexpr int kPhotoSize = 512;
  static constexpr float kStripHeight = 580;
  static constexpr float kEnlargedHeight = 768;
  static constexpr float kFlashSeconds = 2.6f;

  PhotoGalleryState state = PhotoGalleryState::DISABLED;
  std::vector<engine::Color32> colors = {{255, 220, 255, 255},
                                         {220, 255, 255, 255},
                                         {220, 220, 255, 255},
                                         {230, 230, 230, 255},
                                         {255, 255, 255, 255}};
  // Authoring values.
  engine::Ref<engine::RectTransform> scrollView;
  engine::Ref<engine::RectTransform> cont;
  engine::Ref<engine::SpriteRenderer> bgMask;
  engine::Ref<engine::SceneObject> photoCardObj;
  std::vector<std::shared_ptr<engine::Sprite>> images;  // not used
  // The cards in strip order: the loaded photos, then those taken since.
  std::vector<engine::Ref<PhotoGalleryCard>> photos;
  engine::Ref<engine::SceneObject> canvas;
  int spacingBetweenPhotos = 10;
  engine::Vector2 originalScrollViewSize;
  engine::Vector2 originalContSize;
  float bouncedPositionX = 0;
  float bounceSpeed = 0;

  // "photo_" + month, day, hour, minute, second of `local` (a local wall
  // time), without ".png".
  static std::string PhotoBaseName(std::chrono::system_clock::time_point local);

  void Init();
  // The card of the new photo, or null when there is no main camera.
  PhotoGalleryCard* TakePhoto();
  // The scene-file form (a message): TakePhoto without its result.
  void TakePhotoMessage() { TakePhoto(); }
  void ShowAllPhotos(const std::string& sceneID);
  void DisplayPhotos(float unused = 0);
  void DeletePhoto(PhotoGalleryCard* card);
  void HideNotPhotogenicObjects(bool hide);
  // Writes folder + `baseName` + ".png"; false (logged) on failure.
  bool SaveToFile(const engine::Texture2D& texture, const std::string& baseName);
  void ScrollToGalleryEnd();
  void SetMaxContSize();
  void SetOriginalContSize();
  void SetStateEnabled() { state = PhotoGalleryState::ENABLED; }
  engine::Routine PlayPhotoTakenAnimation();
  // The first card's width times its x scale; 0 without cards.
  float CardWidth() const;

  void Start() override { Init(); }
  void Update() override;
  const char* TypeName() const override { return "PhotoGallery"; }

 private:
  PhotoGalleryCard* AddCard(const std::shared_ptr<engine::Sprite>& sprite,
                            const std::string& fileName, const char* name);
  void Layout();
};

}  // namespace game
