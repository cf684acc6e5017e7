/*
 * Passes a click on the delete button to its card's Remove.
 */
#include "game/activities/photo_remove_btn.h"

#include "game/activities/photo_gallery_card.h"

namespace game {

void PhotoRemoveBtn::OnPointerClick(const engine::PointerEventData&) {
  if (PhotoGalleryCard* card = photoCard.get()) card->Remove();
}

}  // namespace game
