#pragma once
// One card of the photo album: the photo (`image`), a coloured frame (the
// card's own Image) and a delete button. A card slides right to close a gap
// (MOVE) and slides down out of the strip when deleted (REMOVE), after which
// the gallery removes it and its file (DELETE). Main thread.

#include <memory>
#include <string>

#include "engine/core/object.h"

namespace engine {
class Animator;
class Image;
class RectTransform;
class Sprite;
}  // namespace engine

namespace game {

class PhotoGallery;

class PhotoGalleryCard : public engine::Component {
 public:
  enum class PhotoState : int32_t {
    ENABLED = 0,
    MOVE = 1,
    REMOVE = 2,
    DELETE = 3,
    SHARING = 4,
    LOADING = 5
  };
  static constexpr float SPEED = 2500;  // interface units per second

  PhotoState state = PhotoState::ENABLED;
  // Authoring values (the sprite and the buttons take no part here).
  std::shared_ptr<engine::Sprite> mc_photo;
  engine::Ref<engine::SceneObject> btnDelete;
  engine::Ref<engine::SceneObject> btnShare;
  engine::Ref<engine::SceneObject> flashlights;  // the flash effect, copied per photo taken
  engine::Ref<engine::Image> image;
  engine::Ref<engine::RectTransform> rectTransform;
  // Found at creation.
  engine::Ref<engine::Image> frame;
  engine::Ref<engine::Animator> animator;
  engine::Ref<PhotoGallery> photoGallery;
  std::string fileName;  // with ".png"
  float posX = 0;

  engine::RectTransform* rect();
  void Move(float x);
  // Starts the slide out; later calls while it goes do nothing.
  void Remove();
  void StopAnimator();
  // Plays the animator state and shows a flash over the card for 2.6 s.
  void PlayAnimation(const std::string& stateName);
  void Load();

  void Awake() override;
  void Update() override;
  const char* TypeName() const override { return "PhotoGalleryCard"; }
};

}  // namespace game
