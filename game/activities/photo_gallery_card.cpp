/*
 * Moves and animates one photo card of the album. Move and Remove only set a target or a state,
 * and Update does the sliding frame by frame. A removal goes from Remove, which enlarges the
 * strip, through the slide down to PhotoGallery::DeletePhoto, which destroys the card.
 * PlayAnimation is separate from these states and adds a flash beside the card.
 */
#include "game/activities/photo_gallery_card.h"

#include "engine/animation/animator.h"
#include "engine/core/application.h"
#include "engine/core/time.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/activities/photo_gallery.h"

namespace game {

using engine::Vector2;

void PhotoGalleryCard::Awake() {
  frame = GetComponent<engine::Image>();
  animator = GetComponent<engine::Animator>();
  photoGallery = engine::SceneObject::FindObjectOfType<PhotoGallery>();
}

// Looked up on first use when no reference was set; it can still be null, so callers test it.
engine::RectTransform* PhotoGalleryCard::rect() {
  if (!rectTransform) rectTransform = GetComponent<engine::RectTransform>();
  return rectTransform.get();
}

void PhotoGalleryCard::Move(float x) {
  posX = x;
  state = PhotoState::MOVE;
}

void PhotoGalleryCard::Remove() {
  if (state == PhotoState::REMOVE || state == PhotoState::DELETE) return;
  engine::Debug::Log("remove");
  if (PhotoGallery* g = photoGallery.get()) g->SetMaxContSize();
  state = PhotoState::REMOVE;
}

void PhotoGalleryCard::StopAnimator() {
  if (engine::Animator* a = animator.get()) a->SetEnabled(false);
}

void PhotoGalleryCard::PlayAnimation(const std::string& stateName) {
  if (engine::Animator* a = animator.get()) {
    a->SetEnabled(true);
    a->Play(stateName);
  }
  engine::SceneObject* model = flashlights.get();
  if (!model) return;
  engine::Transform* tr = transform();
  engine::SceneObject* flash = engine::Instantiate(model, tr);
  if (!flash) return;
  engine::Transform* ft = flash->transform();
  // The flash becomes a sibling of the card, so the card's tilt and animation do not carry it
  // along. Rotation and scale are set afterwards, relative to the new parent.
  ft->SetParent(tr->parent());
  ft->SetLocalRotation(engine::Quaternion::identity());
  ft->SetLocalScale({9, 9, 1});
  if (auto* fr = flash->GetComponent<engine::RectTransform>()) {
    // Interface layout owns the local position: shift the anchor by the difference.
    fr->Relayout();
    const Vector2 a = fr->anchoredPosition();
    fr->SetAnchoredPosition({a.x + tr->localPosition().x - ft->localPosition().x, a.y});
  } else {
    engine::Vector3 p = ft->localPosition();
    p.x = tr->localPosition().x;
    ft->SetLocalPosition(p);
  }
  engine::Destroy(flash, PhotoGallery::kFlashSeconds);
}

void PhotoGalleryCard::Load() {
  engine::Debug::Log("Photo card: Load()");
}

void PhotoGalleryCard::Update() {
  engine::RectTransform* r = rect();
  if (!r) return;
  const float step = SPEED * engine::Time::deltaTime();
  if (state == PhotoState::MOVE) {
    Vector2 p = r->anchoredPosition();
    // The last step may pass the target: from -415 towards -220 in steps of 50 the card stops at
    // -215. A target to the left ends the move without any motion.
    if (p.x < posX) {
      p.x += step;
      r->SetAnchoredPosition(p);
    } else {
      state = PhotoState::ENABLED;
    }
  } else if (state == PhotoState::REMOVE) {
    Vector2 p = r->anchoredPosition();
    // The card must sink one and a half of its scaled heights; at height 400 and scale 1 that is y
    // = -600.
    if (p.y > -1.5f * r->rect().height * transform()->localScale().y) {
      p.y -= step;
      r->SetAnchoredPosition(p);
    } else {
      // Set before the call so that the deletion is asked for once. DeletePhoto destroys this
      // card's object, so nothing should follow it here.
      state = PhotoState::DELETE;
      if (PhotoGallery* g = photoGallery.get()) g->DeletePhoto(this);
    }
  }
}

}  // namespace game
